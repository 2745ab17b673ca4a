#pragma once
// What the window thread offers to code that pauses on it: handling pending
// window events, and a wait that keeps handling them. The Qt view provides it.

#include <chrono>

namespace pixora {

class GuiPump {
 public:
  virtual ~GuiPump() = default;
  // Handles the pending window events once.
  virtual void ProcessPending() = 0;
  // Waits for `duration` in a nested event loop.
  virtual void WaitFor(std::chrono::nanoseconds duration) = 0;
};

}  // namespace pixora
