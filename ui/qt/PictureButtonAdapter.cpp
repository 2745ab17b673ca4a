/*
 * Builds picture buttons from the design and passes caption changes from the model to them. A
 * click is raised to the model under the control's design name.
 */
#include "ui/qt/PictureButtonAdapter.h"

#include <QPixmap>

#include "ui/qt/DesignLook.h"
#include "ui/qt/PictureButton.h"
#include "ui/qt/PropertyValues.h"
#include "ui/qt/QtText.h"

namespace pixora {

QWidget* PictureButtonAdapter::Build(const ControlDesign& design, QWidget* parent,
                                     ControlInput& input) const {
  QPixmap picture;
  // A picture that fails to load stays null, and the button then draws its caption alone.
  if (!design.picture_resource.empty())
    picture.load(DesignLook::PicturePath(design.picture_resource));
  auto* button = new PictureButton(picture, design.picture_layout, parent);
  QObject::connect(button, &PictureButton::clicked, button,
                   [&input, name = design.name] { input.Raise(name, ControlEvent::Clicked); });
  return button;
}

void PictureButtonAdapter::ApplyOwn(QWidget& widget, Property property,
                                    const PropertyValue& value) const {
  auto* button = qobject_cast<PictureButton*>(&widget);
  // Only the caption is shown here; other properties, and widgets that are not picture buttons,
  // are ignored.
  if (button && property.id == PropertyId::Caption) button->setText(ToQString(AsText(value)));
}

}  // namespace pixora
