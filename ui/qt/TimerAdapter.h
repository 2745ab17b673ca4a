#pragma once
// Timers: no widget, a timer that ticks while the model's interval is above 0.

#include "ui/qt/ControlAdapter.h"

namespace pixora {

class TimerAdapter final : public ControlAdapter {
 public:
  [[nodiscard]] QObject* Create(const ControlDesign& design, const Place& place,
                                ControlInput& input) const override;
  void Apply(QObject* object, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
