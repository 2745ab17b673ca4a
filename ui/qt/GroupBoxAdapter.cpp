/*
 * Builds a bare QGroupBox and shows the Caption property as its title. It raises no events and
 * reports no user changes.
 */
#include "ui/qt/GroupBoxAdapter.h"

#include <QGroupBox>

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* GroupBoxAdapter::Build(const ControlDesign&, QWidget* parent, ControlInput&) const {
  return new QGroupBox(parent);
}

void GroupBoxAdapter::ApplyOwn(QWidget& widget, Property property,
                               const PropertyValue& value) const {
  auto* group = qobject_cast<QGroupBox*>(&widget);
  if (group && property.id == PropertyId::Caption) group->setTitle(ToQString(AsText(value)));
}

}  // namespace pixora
