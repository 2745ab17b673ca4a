#pragma once
// Labels: plain text at the top left, wrapped where two lines fit. A
// transparent label shows what lies behind it instead of a background.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

enum class LabelBackground { Design, Transparent };

class LabelAdapter final : public WidgetAdapter {
 public:
  explicit LabelAdapter(LabelBackground background) : background_(background) {}

 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;

 private:
  LabelBackground background_;
};

}  // namespace pixora
