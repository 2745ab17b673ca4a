#pragma once
// Edit boxes: one line, or several lines with a vertical scroll bar. What the
// user types is in the model at once; an integer box refuses other characters
// and tidies its number when it loses the focus.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class EditBoxAdapter final : public WidgetAdapter {
 public:
  [[nodiscard]] std::optional<PropertyValue> Read(const QObject* object,
                                                  Property property) const override;

 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
