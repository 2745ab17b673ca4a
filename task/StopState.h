#pragma once
// The stop request of one background task. Shared between the button that
// stops the task and the task itself; every pause of the task waits on it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pixora {

class StopState {
 public:
  void RequestStop();
  bool StopRequested() const { return stopped_.load(std::memory_order_acquire); }
  // Sleeps for `duration` or until a stop is requested. False when stopped.
  bool SleepFor(std::chrono::nanoseconds duration);

 private:
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

}  // namespace pixora
