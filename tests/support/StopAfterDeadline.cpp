#include "tests/support/StopAfterDeadline.h"

namespace pixora::test {

StopAfterDeadline::StopAfterDeadline(std::chrono::milliseconds deadline)
    : watcher_([this, deadline] {
        // SleepFor is cut short (false) when the guard ends first.
        if (finished_.SleepFor(deadline)) {
          fired_ = true;
          stop_->RequestStop();
        }
      }),
      scope_({.stop = stop_}) {}

StopAfterDeadline::~StopAfterDeadline() {
  finished_.RequestStop();
  watcher_.join();
}

}  // namespace pixora::test
