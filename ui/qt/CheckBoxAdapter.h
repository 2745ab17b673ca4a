#pragma once
// Check boxes: a click ticks or clears the box in the model, then raises the
// clicked event.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class CheckBoxAdapter final : public WidgetAdapter {
 public:
  [[nodiscard]] std::optional<PropertyValue> Read(const QObject* object,
                                                  Property property) const override;

 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
