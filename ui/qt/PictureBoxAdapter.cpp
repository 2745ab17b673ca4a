/*
 * Builds a PictureBoxWidget whose left-button presses raise MousePressed, and shows the model's
 * Picture bytes in it. A design picture resource is read at build time and offered to the model,
 * which keeps it only while the model's picture text is empty.
 */
#include "ui/qt/PictureBoxAdapter.h"

#include <QFile>

#include "ui/qt/DesignLook.h"
#include "ui/qt/PictureBoxWidget.h"
#include "ui/qt/PropertyValues.h"

namespace pixora {

QWidget* PictureBoxAdapter::Build(const ControlDesign& design, QWidget* parent,
                                  ControlInput& input) const {
  auto* box = new PictureBoxWidget(parent);
  if (design.has_background) DesignLook::FillBackground(*box, design.background);
  QObject::connect(box, &PictureBoxWidget::pressed, box,
                   [&input, name = design.name] { input.Raise(name, ControlEvent::MousePressed); });
  if (!design.picture_resource.empty()) {
    QFile file(DesignLook::PicturePath(design.picture_resource));
    // An unreadable resource leaves the box without a design picture and reports nothing.
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      // The explicit size keeps any zero bytes inside the picture data.
      input.OfferDesignValue(design.name, {PropertyId::Picture},
                             std::string(bytes.constData(), bytes.size()));
    }
  }
  return box;
}

void PictureBoxAdapter::ApplyOwn(QWidget& widget, Property property,
                                 const PropertyValue& value) const {
  auto* box = qobject_cast<PictureBoxWidget*>(&widget);
  // The widget handles both cases: an empty value clears the picture, and any other value is
  // decoded off the window thread.
  if (box && property.id == PropertyId::Picture) box->SetPicture(AsText(value));
}

}  // namespace pixora
