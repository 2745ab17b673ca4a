/*
 * Builds push buttons whose clicks raise the clicked event under the control's design name, and
 * shows the Caption property as the button text. A caption wider than the button is split onto two
 * lines.
 */
#include "ui/qt/ButtonAdapter.h"

#include <QFontMetrics>
#include <QPushButton>

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {
namespace {

// Push buttons do not wrap: the caption is broken in the middle instead.
QString FitCaption(const QPushButton& button, const QString& caption) {
  // Splits only a caption that has no line break and is wider than the button less 10 pixels. The
  // split falls at half the characters, rounded up, so the 7-character "Connect" gives (7+1)/2 = 4
  // and becomes "Conn" over "ect".
  const QFontMetrics metrics(button.font());
  if (caption.contains(u'\n') || metrics.horizontalAdvance(caption) <= button.width() - 10)
    return caption;
  const qsizetype half = (caption.size() + 1) / 2;
  return caption.left(half) + u'\n' + caption.mid(half);
}

}  // namespace

QWidget* ButtonAdapter::Build(const ControlDesign& design, QWidget* parent,
                              ControlInput& input) const {
  auto* button = new QPushButton(parent);
  // The lambda copies the name but holds `input` by reference, which relies on the input outliving
  // the button. Using the button as the context object ends the connection when the button is
  // destroyed.
  QObject::connect(button, &QPushButton::clicked, button,
                   [&input, name = design.name] { input.Raise(name, ControlEvent::Clicked); });
  return button;
}

void ButtonAdapter::ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const {
  // qobject_cast gives nullptr for a widget of another type, so such a widget is ignored along
  // with every property but Caption.
  auto* button = qobject_cast<QPushButton*>(&widget);
  if (button && property.id == PropertyId::Caption)
    button->setText(FitCaption(*button, ToQString(AsText(value))));
}

}  // namespace pixora
