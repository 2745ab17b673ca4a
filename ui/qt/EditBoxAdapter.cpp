/*
 * Builds a QPlainTextEdit for multi-line designs and a QLineEdit otherwise. Every user edit
 * reports Content as changed, so the window reads the text back through Read. ApplyOwn and Read
 * convert between model text and widget text, using the line-aware conversions for the multi-line
 * widget.
 */
#include "ui/qt/EditBoxAdapter.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/qt/IntegerEditFilter.h"
#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* EditBoxAdapter::Build(const ControlDesign& design, QWidget* parent,
                               ControlInput& input) const {
  // One reporting lambda serves both widget kinds and the integer filter. The name is copied;
  // `input` must outlive the widget.
  auto typed = [&input, name = design.name] { input.UserChanged(name, {PropertyId::Content}); };
  if (design.lines == EditLines::Multi) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // textChanged also fires when setPlainText runs. ApplyOwn sets only a differing text, and the
    // window ignores reports made while it is applying.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, typed);
    return edit;
  }
  auto* edit = new QLineEdit(parent);
  if (design.align == TextAlign::Center) edit->setAlignment(Qt::AlignCenter);
  // textEdited fires only for user edits, not for setText.
  QObject::connect(edit, &QLineEdit::textEdited, edit, typed);
  if (design.integer_input)
    edit->installEventFilter(new IntegerEditFilter(edit, [typed](const QString&) { typed(); }));
  return edit;
}

void EditBoxAdapter::ApplyOwn(QWidget& widget, Property property,
                              const PropertyValue& value) const {
  if (property.id != PropertyId::Content) return;
  // Setting an equal text would move the cursor of someone typing.
  if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
    const QString text = ToQString(AsText(value));
    if (line->text() != text) line->setText(text);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(&widget)) {
    const QString text = ToQStringLines(AsText(value));
    if (multi->toPlainText() != text) multi->setPlainText(text);
  }
}

// Gives nullopt for properties other than Content and for widgets of neither type.
std::optional<PropertyValue> EditBoxAdapter::Read(const QObject* object, Property property) const {
  if (property.id != PropertyId::Content) return std::nullopt;
  if (auto* line = qobject_cast<const QLineEdit*>(object)) return FromQString(line->text());
  if (auto* multi = qobject_cast<const QPlainTextEdit*>(object))
    return FromQStringLines(multi->toPlainText());
  return std::nullopt;
}

}  // namespace pixora
