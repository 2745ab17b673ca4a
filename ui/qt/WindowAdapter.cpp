/*
 * Applies a window's title and visibility to its widget and ignores other properties. Create gives
 * nullptr, so the adapter builds no object of its own.
 */
#include "ui/qt/WindowAdapter.h"

#include <QWidget>

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QObject* WindowAdapter::Create(const ControlDesign&, const Place&, ControlInput&) const {
  return nullptr;
}

void WindowAdapter::Apply(QObject* object, Property property, const PropertyValue& value) const {
  auto* window = qobject_cast<QWidget*>(object);
  if (!window) return;
  if (property.id == PropertyId::Title) window->setWindowTitle(ToQString(AsText(value)));
  if (property.id == PropertyId::Visible) window->setVisible(AsBool(value));
}

}  // namespace pixora
