#pragma once
// Binds a task context to the calling thread whose stop is requested once a
// deadline has passed. A call that would wait forever then ends as a stopped
// one, so a hang shows as a failed check instead of a test run that never
// ends. Threads the task starts meanwhile inherit the stop.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "task/CurrentTask.h"
#include "task/StopState.h"

namespace pixora::test {

class StopAfterDeadline {
 public:
  explicit StopAfterDeadline(std::chrono::milliseconds deadline);
  ~StopAfterDeadline();
  StopAfterDeadline(const StopAfterDeadline&) = delete;
  StopAfterDeadline& operator=(const StopAfterDeadline&) = delete;

  // Whether the deadline passed and the stop was requested.
  bool Fired() const { return fired_; }

 private:
  std::shared_ptr<StopState> stop_ = std::make_shared<StopState>();
  StopState finished_;
  std::atomic<bool> fired_{false};
  std::thread watcher_;
  CurrentTask::Scope scope_;  // last: bound while everything above exists
};

}  // namespace pixora::test
