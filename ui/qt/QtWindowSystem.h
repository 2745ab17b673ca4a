#pragma once
// The window system on Qt: one ModelWindow per window of the control model,
// built when the window is first shown.

#include <map>
#include <memory>

#include "ui/WindowSystem.h"

namespace pixora {

class ModelWindow;

class QtWindowSystem final : public WindowSystem {
 public:
  QtWindowSystem();
  ~QtWindowSystem() override;
  void Show(WindowModel& window) override;
  // The window built for `window`, or nullptr before its first Show.
  ModelWindow* Find(const WindowModel& window) const;

 private:
  std::map<const WindowModel*, std::unique_ptr<ModelWindow>> windows_;
};

}  // namespace pixora
