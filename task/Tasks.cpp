/*
 * Thin wrappers over TaskRunner and TaskHandle, plus WaitResponsive, which turns an amount and a
 * unit into milliseconds and pauses through CurrentTask.
 */
#include "task/Tasks.h"

#include <chrono>

#include "task/CurrentTask.h"

namespace pixora {
namespace {

long long UnitFactor(int unit) {
  switch (unit) {
    case kSeconds:
      return 1000;
    case kMinutes:
      return 60'000;
    case kHours:
      return 3'600'000;
    default:
      return 1;
  }
}

}  // namespace

TaskHandle StartTask(TaskRunner& runner, std::function<void()> entry) {
  return runner.StartTask(std::move(entry));
}

void StopTask(TaskHandle& handle) {
  handle.RequestStop();
}

bool WaitResponsive(long long amount, int unit) {
  // No pause, but pending window events are still handled and a stop is still reported.
  if (amount <= 0) return CurrentTask::ProcessPending();
  // Cap at about 31 years so that deadlines computed from it cannot overflow.
  constexpr long long kMaxMs = 1'000'000'000'000;
  const long long factor = UnitFactor(unit);
  // Compared before multiplying, so amount * factor cannot overflow. In hours, any amount above
  // 277,777 becomes 1e12 ms.
  const long long ms = amount > kMaxMs / factor ? kMaxMs : amount * factor;
  return CurrentTask::Sleep(std::chrono::milliseconds(ms));
}

}  // namespace pixora
