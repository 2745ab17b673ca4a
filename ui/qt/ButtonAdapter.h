#pragma once
// Push buttons: a caption too wide for the button is shown on two lines, as
// the design's taller buttons show it.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class ButtonAdapter final : public WidgetAdapter {
 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
