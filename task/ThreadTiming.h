#pragma once

namespace pixora {

class ThreadTiming {
 public:
  // Asks the kernel to end the calling thread's sleeps on time instead of
  // grouping their wake-ups (timer slack). A collection makes thousands of
  // short pauses; the default slack makes each end up to a millisecond late,
  // which adds several percent to a run.
  static void WakeOnTime();
};

}  // namespace pixora
