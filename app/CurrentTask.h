#pragma once
// What the running code knows of the task it runs in: whether it was asked to
// stop, and how to pause. Bound per thread by the task starter (Scope); code
// outside any task sees "never stopped" and a real-time clock.

#include <chrono>
#include <memory>

#include "app/GuiPump.h"
#include "app/StopState.h"
#include "app/TaskClock.h"

namespace pixora {

class CurrentTask {
 public:
  // Binds a task's stop state and clock to the calling thread for its lifetime.
  class Scope {
   public:
    Scope(std::shared_ptr<StopState> stop, const TaskClock* clock);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::shared_ptr<StopState> previous_stop_;
    const TaskClock* previous_clock_;
  };

  static bool StopRequested();
  static std::shared_ptr<StopState> Stop();
  static const TaskClock& Clock();

  // Pauses for `duration` scaled by the task's clock; returns at once on a
  // stop. On the window thread the wait keeps window events flowing. False when
  // the task was asked to stop.
  static bool Pause(std::chrono::nanoseconds duration);
  // "Let pending window messages be handled": on the window thread handles
  // them once; elsewhere only reports whether the task may go on.
  static bool ProcessPending();

  // The window thread registers its pump; nullptr unregisters.
  static void SetGuiPump(GuiPump* pump);
  static bool OnGuiThread();
};

}  // namespace pixora
