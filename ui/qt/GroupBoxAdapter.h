#pragma once
// Group boxes: a titled frame that holds other controls.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class GroupBoxAdapter final : public WidgetAdapter {
 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
