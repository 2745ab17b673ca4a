#pragma once
// Status bars: docked along the bottom of the window over its whole width,
// one text per part.

#include "ui/qt/WidgetAdapter.h"

namespace pixora {

class StatusBarAdapter final : public WidgetAdapter {
 protected:
  QWidget* Build(const ControlDesign& design, QWidget* parent, ControlInput& input) const override;
  QRect Geometry(const ControlDesign& design, const Place& place) const override;
  void ApplyOwn(QWidget& widget, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
