/*
 * Keeps each thread's task context in a thread-local and answers stop, clock and progress
 * questions from it. Scope swaps a context in and restores the previous one, so scopes nest.
 * StartThread copies the caller's context into the new thread. The registered pump and its thread
 * decide whether Sleep and ProcessPending handle window events or wait on the stop state.
 */
#include "task/CurrentTask.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "task/ThreadTiming.h"

namespace pixora {
namespace {

thread_local TaskContext t_context;
// Carried between the Sleep calls of one thread and kept between zero and kMaxLateness.
thread_local std::chrono::nanoseconds t_lateness{0};

const TaskClock kRealTime;
std::atomic<GuiPump*> g_pump{nullptr};
std::atomic<std::thread::id> g_gui_thread{};

}  // namespace

CurrentTask::Scope::Scope(TaskContext context) : previous_(std::move(t_context)) {
  t_context = std::move(context);
}

CurrentTask::Scope::~Scope() {
  t_context = std::move(previous_);
}

TaskContext CurrentTask::Context() {
  return t_context;
}

bool CurrentTask::StopRequested() {
  return t_context.stop && t_context.stop->StopRequested();
}

const TaskClock& CurrentTask::Clock() {
  return t_context.clock ? *t_context.clock : kRealTime;
}

bool CurrentTask::Sleep(std::chrono::nanoseconds duration) {
  if (StopRequested()) return false;
  auto scaled = Clock().Scale(duration);
  if (OnGuiThread()) {
    // The window thread waits in a nested event loop rather than on the stop state, so a stop is
    // seen only when the wait ends, and no lateness is tracked here.
    g_pump.load()->WaitFor(scaled);
    return !StopRequested();
  }
  // Every wake-up comes a little late (timer granularity, scheduling). Over
  // thousands of pauses that adds up, so the lateness is taken off the next
  // pause: the pauses of a task keep their written total, and none is cut by
  // more than kMaxLateness.
  constexpr std::chrono::nanoseconds kMaxLateness = std::chrono::milliseconds(2);
  const auto wanted = std::max(scaled - t_lateness, std::chrono::nanoseconds::zero());
  const auto begin = std::chrono::steady_clock::now();
  bool go_on = true;
  if (t_context.stop)
    go_on = t_context.stop->SleepFor(wanted);
  else
    std::this_thread::sleep_for(wanted);
  const auto slept = std::chrono::steady_clock::now() - begin;
  // Example: scaled 10 ms, lateness 0, slept 10.3 ms gives lateness 0.3 ms, so the next 10 ms
  // pause asks for 9.7 ms.
  t_lateness =
      std::clamp(t_lateness + slept - scaled, std::chrono::nanoseconds::zero(), kMaxLateness);
  return go_on;
}

bool CurrentTask::ProcessPending() {
  if (OnGuiThread()) g_pump.load()->ProcessPending();
  return !StopRequested();
}

void CurrentTask::ReportProgress(const TaskProgress& progress) {
  if (t_context.progress) t_context.progress(progress);
}

std::thread CurrentTask::StartThread(std::function<void()> entry) {
  try {
    // The context is captured by copy, so both threads share one StopState through its shared
    // pointer.
    return std::thread([context = t_context, entry = std::move(entry)]() mutable {
      ThreadTiming::WakeOnTime();
      Scope scope(std::move(context));
      entry();
    });
  } catch (const std::system_error&) {
    return {};
  }
}

void CurrentTask::SetGuiPump(GuiPump* pump) {
  // The thread id is stored before the pump, so a thread that sees the pump also sees whose it is.
  g_gui_thread.store(pump ? std::this_thread::get_id() : std::thread::id{});
  g_pump.store(pump);
}

bool CurrentTask::OnGuiThread() {
  return g_pump.load() != nullptr && g_gui_thread.load() == std::this_thread::get_id();
}

}  // namespace pixora
