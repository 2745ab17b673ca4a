#pragma once
// The window thread's pump on Qt: pending events are handled with
// processEvents, and a wait runs a nested event loop until a timer ends it.

#include "task/GuiPump.h"

namespace pixora {

class QtGuiPump final : public GuiPump {
 public:
  void ProcessPending() override;
  void WaitFor(std::chrono::nanoseconds duration) override;
};

}  // namespace pixora
