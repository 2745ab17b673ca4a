#pragma once
// What a task hands to every piece of code that runs on its behalf: its stop
// request, the clock that scales its pauses and where its progress goes. A
// thread the task starts gets a copy (CurrentTask::StartThread), so a stop
// reaches it too.

#include <functional>
#include <memory>

#include "task/StopState.h"
#include "task/TaskClock.h"

namespace pixora {

// Progress of the work at hand; total is -1 while unknown.
struct TaskProgress {
  long long done = 0;
  long long total = -1;
};

using ProgressSink = std::function<void(const TaskProgress&)>;

struct TaskContext {
  std::shared_ptr<StopState> stop;  // nullptr: never stopped
  const TaskClock* clock = nullptr;  // nullptr: real time
  ProgressSink progress;             // empty: progress is not watched
};

}  // namespace pixora
