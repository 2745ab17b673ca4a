#pragma once
// The handle of a started background task: enough to ask it to stop and to
// see whether it has ended. Copies share the same task; an empty handle
// (nothing started, or the thread could not be created) ignores every call.

#include <atomic>
#include <memory>

#include "task/StopState.h"

namespace pixora {

class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(std::shared_ptr<StopState> stop, std::shared_ptr<const std::atomic<bool>> finished)
      : stop_(std::move(stop)), finished_(std::move(finished)) {}

  bool empty() const { return !stop_; }
  // Asks the task to stop; its pauses and waits return at once and its later
  // property writes are dropped. Does not wait for the thread.
  void RequestStop() const {
    if (stop_) stop_->RequestStop();
  }
  bool StopRequested() const { return stop_ && stop_->StopRequested(); }
  bool Finished() const { return finished_ && finished_->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<StopState> stop_;
  std::shared_ptr<const std::atomic<bool>> finished_;
};

}  // namespace pixora
