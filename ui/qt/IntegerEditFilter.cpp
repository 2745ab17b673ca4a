/*
 * An event filter for a line edit. A key press with any character that IntegerInput refuses is
 * swallowed. On focus loss the text is normalised and, if it changed, written back and passed to
 * the callback.
 */
#include "ui/qt/IntegerEditFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ui/IntegerInput.h"
#include "ui/qt/QtText.h"

namespace pixora {

IntegerEditFilter::IntegerEditFilter(QObject* parent,
                                     std::function<void(const QString&)> normalised)
    : QObject(parent), normalised_(std::move(normalised)) {}

bool IntegerEditFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Anything that is not a line edit passes untouched.
  if (!edit) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (Ctrl+C, Ctrl+A, ...) are control input and pass.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (char32_t ch : key->text().toUcs4())
      if (!IntegerInput::AcceptsTypedCharacter(ch)) return true;
    return false;
  }
  if (event->type() == QEvent::FocusOut) {
    const QString text = ToQString(IntegerInput::Normalise(FromQString(edit->text())));
    if (text != edit->text()) {
      edit->setText(text);
      if (normalised_) normalised_(text);
    }
  }
  // Focus-out is never consumed, so the edit still handles it.
  return false;
}

}  // namespace pixora
