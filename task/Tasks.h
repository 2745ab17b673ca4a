#pragma once
// The task primitives the program's code uses: starting and stopping a
// background task and the pause that keeps the windows responsive.

#include "task/TaskHandle.h"
#include "task/TaskRunner.h"

namespace pixora {

// Units of WaitResponsive.
enum WaitUnit : int { kMilliseconds = 0, kSeconds = 1, kMinutes = 2, kHours = 3 };

// Starts `entry` as a task of `runner`.
TaskHandle StartTask(TaskRunner& runner, std::function<void()> entry);

// Asks the task to stop; it ends at its next pause, wait or request and
// writes nothing more. An empty handle, or one of a task that has ended, is
// left as it is.
void StopTask(TaskHandle& handle);

// Pauses for amount x unit (0 ms, 1 s, 2 min, 3 h; other units count as
// milliseconds) through the task clock. On the window thread window events
// keep flowing; on a worker a stop ends the pause at once. False when the
// calling task was asked to stop. A negative amount does not pause.
bool WaitResponsive(long long amount, int unit);

}  // namespace pixora
