#pragma once
// Picture boxes: the model's picture bytes, decoded and fitted to the box. A
// design picture fills a box whose model holds no picture yet.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class PictureBoxAdapter final : public WidgetAdapter {
 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
