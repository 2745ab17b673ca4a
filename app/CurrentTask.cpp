#include "app/CurrentTask.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace pixora {
namespace {

thread_local std::shared_ptr<StopState> t_stop;
thread_local const TaskClock* t_clock = nullptr;
thread_local std::chrono::nanoseconds t_lateness{0};

const TaskClock kRealTime;
std::atomic<GuiPump*> g_pump{nullptr};
std::atomic<std::thread::id> g_gui_thread{};

}  // namespace

CurrentTask::Scope::Scope(std::shared_ptr<StopState> stop, const TaskClock* clock)
    : previous_stop_(std::move(t_stop)), previous_clock_(t_clock) {
  t_stop = std::move(stop);
  t_clock = clock;
}

CurrentTask::Scope::~Scope() {
  t_stop = std::move(previous_stop_);
  t_clock = previous_clock_;
}

bool CurrentTask::StopRequested() {
  return t_stop && t_stop->StopRequested();
}

std::shared_ptr<StopState> CurrentTask::Stop() {
  return t_stop;
}

const TaskClock& CurrentTask::Clock() {
  return t_clock ? *t_clock : kRealTime;
}

bool CurrentTask::Pause(std::chrono::nanoseconds duration) {
  if (StopRequested()) return false;
  auto scaled = Clock().Scale(duration);
  if (OnGuiThread()) {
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
  if (t_stop)
    go_on = t_stop->SleepFor(wanted);
  else
    std::this_thread::sleep_for(wanted);
  const auto slept = std::chrono::steady_clock::now() - begin;
  t_lateness =
      std::clamp(t_lateness + slept - scaled, std::chrono::nanoseconds::zero(), kMaxLateness);
  return go_on;
}

bool CurrentTask::ProcessPending() {
  if (OnGuiThread()) g_pump.load()->ProcessPending();
  return !StopRequested();
}

void CurrentTask::SetGuiPump(GuiPump* pump) {
  g_gui_thread.store(pump ? std::this_thread::get_id() : std::thread::id{});
  g_pump.store(pump);
}

bool CurrentTask::OnGuiThread() {
  return g_pump.load() != nullptr && g_gui_thread.load() == std::this_thread::get_id();
}

}  // namespace pixora
