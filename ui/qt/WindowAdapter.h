#pragma once
// The window itself (the model's kSelf): its title and whether it is shown.

#include "ui/qt/ControlAdapter.h"

namespace pixora {

class WindowAdapter final : public ControlAdapter {
 public:
  // A window is never a control inside another: nullptr.
  [[nodiscard]] QObject* Create(const ControlDesign& design, const Place& place,
                                ControlInput& input) const override;
  void Apply(QObject* object, Property property, const PropertyValue& value) const override;
};

}  // namespace pixora
