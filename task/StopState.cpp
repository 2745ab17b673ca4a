/*
 * RequestStop sets the flag under the same mutex that SleepFor waits with, so a sleeper about to
 * wait cannot miss the wake.
 */
#include "task/StopState.h"

namespace pixora {

void StopState::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    stopped_.store(true, std::memory_order_release);
  }
  wake_.notify_all();
}

bool StopState::SleepFor(std::chrono::nanoseconds duration) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, duration, [this] { return StopRequested(); });
  return !StopRequested();
}

}  // namespace pixora
