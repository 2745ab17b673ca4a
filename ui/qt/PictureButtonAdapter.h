#pragma once
// Owner-drawn buttons with a design picture beside or above the caption.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class PictureButtonAdapter final : public WidgetAdapter {
 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
