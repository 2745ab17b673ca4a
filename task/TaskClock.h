#pragma once
// Time base of every fixed pause that a task makes. Tests speed it up so that
// collections with hundreds of pauses run in milliseconds.

#include <chrono>

namespace pixora {

class TaskClock {
 public:
  explicit TaskClock(double speedup = 1.0) : speedup_(speedup > 0 ? speedup : 1.0) {}
  std::chrono::nanoseconds Scale(std::chrono::nanoseconds pause) const {
    return std::chrono::nanoseconds(static_cast<long long>(pause.count() / speedup_));
  }
  double speedup() const { return speedup_; }

 private:
  double speedup_;
};

}  // namespace pixora
