/*
 * Builds check boxes that report a click as a user change of Checked and then raise the clicked
 * event. It shows Caption and Checked, and reads Checked back for the window.
 */
#include "ui/qt/CheckBoxAdapter.h"

#include <QCheckBox>

#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* CheckBoxAdapter::Build(const ControlDesign& design, QWidget* parent,
                                ControlInput& input) const {
  auto* box = new QCheckBox(parent);
  QObject::connect(box, &QCheckBox::clicked, box, [&input, name = design.name] {
    // The model gets the new tick state first, so the clicked handler already sees it. The value
    // is fetched through Read.
    input.UserChanged(name, {PropertyId::Checked});
    input.Raise(name, ControlEvent::Clicked);
  });
  return box;
}

void CheckBoxAdapter::ApplyOwn(QWidget& widget, Property property,
                               const PropertyValue& value) const {
  auto* box = qobject_cast<QCheckBox*>(&widget);
  if (!box) return;
  if (property.id == PropertyId::Caption) box->setText(ToQString(AsText(value)));
  // setChecked does not emit clicked, so showing a model value is never reported back as a user
  // change.
  if (property.id == PropertyId::Checked) box->setChecked(AsBool(value));
}

std::optional<PropertyValue> CheckBoxAdapter::Read(const QObject* object, Property property) const {
  auto* box = qobject_cast<const QCheckBox*>(object);
  if (!box || property.id != PropertyId::Checked) return std::nullopt;
  return box->isChecked();
}

}  // namespace pixora
