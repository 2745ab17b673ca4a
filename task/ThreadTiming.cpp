#include "task/ThreadTiming.h"

#include <sys/prctl.h>

namespace pixora {

void ThreadTiming::WakeOnTime() {
  // One nanosecond: the smallest slack; the call cannot fail for a valid value.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace pixora
