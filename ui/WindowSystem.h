#pragma once
// What the program asks of the windowing layer: to bring a window of the
// control model onto the screen. Hiding is the model's visible property.

#include "ui/WindowModel.h"

namespace pixora {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Creates the window and its controls (the first time) and shows it without
  // a parent and not modal; raises the window's Created event once every
  // control exists.
  virtual void Show(WindowModel& window) = 0;
};

}  // namespace pixora
