#pragma once
// What the widgets of one window report to it: changes the user made, events,
// and values that the view's own resources supply.

#include "ui/WindowModel.h"

namespace pixora {

class ControlInput {
 public:
  virtual ~ControlInput() = default;
  // The user changed what the control shows of `property`; the window reads
  // the new value back through the control's adapter.
  virtual void UserChanged(const ControlName& name, Property property) = 0;
  virtual void Raise(const ControlName& name, ControlEvent event) = 0;
  // A value from the view's resources (a design picture) for a text property
  // that the model has left empty.
  virtual void OfferDesignValue(const ControlName& name, Property property,
                                PropertyValue value) = 0;
};

}  // namespace pixora
