#pragma once
// What the running code knows of the task it runs in: whether it was asked to
// stop, how to sleep, and where to report progress. A task's context is bound
// per thread (Scope); threads started with StartThread inherit it. Code
// outside any task sees "never stopped" and a real-time clock.

#include <chrono>
#include <functional>
#include <thread>

#include "task/GuiPump.h"
#include "task/TaskContext.h"

namespace pixora {

class CurrentTask {
 public:
  // Binds `context` to the calling thread for the scope's lifetime.
  class Scope {
   public:
    explicit Scope(TaskContext context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TaskContext previous_;
  };

  static TaskContext Context();
  static bool StopRequested();
  static const TaskClock& Clock();

  // Sleeps for `duration` scaled by the task's clock; returns at once on a
  // stop. On the window thread the wait keeps window events flowing. False
  // when the task was asked to stop.
  [[nodiscard]] static bool Sleep(std::chrono::nanoseconds duration);
  // "Let pending window messages be handled": on the window thread handles
  // them once; elsewhere only reports whether the task may go on.
  [[nodiscard]] static bool ProcessPending();
  // Hands `progress` to the task's progress sink, if it has one.
  static void ReportProgress(const TaskProgress& progress);

  // Runs `entry` on a new thread bound to the calling thread's task context:
  // the caller's stop, clock and progress sink reach it. A thread that is not
  // joinable when the thread could not be created.
  [[nodiscard]] static std::thread StartThread(std::function<void()> entry);

  // The window thread registers its pump; nullptr unregisters.
  static void SetGuiPump(GuiPump* pump);
  static bool OnGuiThread();
};

}  // namespace pixora
