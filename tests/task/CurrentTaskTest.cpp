#include "task/CurrentTask.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

#include "task/TaskRunner.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

// At this speed-up kLongPause lasts 40 s: only a stop ends it before
// kDeadline. A thread that lost the task's clock pauses the full 60 s, so a
// fault fails the test instead of hanging it.
constexpr double kSpeedup = 1.5;
constexpr auto kLongPause = 60s;
constexpr auto kDeadline = 30s;

struct Seen {
  double speedup = 0;
  bool stopped_before = true;
  bool pause_result = true;
  bool stopped_after = false;
  bool may_go_on = true;
};

// What a thread started with StartThread inside a task sees: the task's clock,
// its stop (which ends the thread's pause) and its progress sink.
TEST(CurrentTask, ThreadsStartedByATaskShareItsContext) {
  std::mutex mutex;
  std::vector<long long> reported;
  std::promise<void> pausing;
  std::promise<Seen> seen;
  // Destroyed first: a task still paused when an assertion ends the test is
  // stopped and joined while what it writes to still exists.
  TaskClock clock(kSpeedup);
  TaskRunner runner(clock);
  TaskHandle handle = runner.StartTask(
      [&] {
        std::thread helper = CurrentTask::StartThread([&] {
          Seen s;
          s.speedup = CurrentTask::Clock().speedup();
          s.stopped_before = CurrentTask::StopRequested();
          CurrentTask::ReportProgress({.done = 1, .total = 2});
          pausing.set_value();
          s.pause_result = CurrentTask::Sleep(kLongPause);
          s.stopped_after = CurrentTask::StopRequested();
          s.may_go_on = CurrentTask::ProcessPending();
          seen.set_value(s);
        });
        ASSERT_TRUE(helper.joinable());
        helper.join();
      },
      [&](const TaskProgress& progress) {
        std::lock_guard lock(mutex);
        reported.push_back(progress.done * 10 + progress.total);
      });
  pausing.get_future().wait();
  handle.RequestStop();
  std::future<Seen> result = seen.get_future();
  ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
  runner.JoinAll();

  const Seen s = result.get();
  EXPECT_EQ(s.speedup, kSpeedup);
  EXPECT_FALSE(s.stopped_before);
  EXPECT_FALSE(s.pause_result);
  EXPECT_TRUE(s.stopped_after);
  EXPECT_FALSE(s.may_go_on);
  EXPECT_EQ(reported, std::vector<long long>{12});
}

TEST(CurrentTask, OutsideAnyTaskNothingStopsAndTimeIsReal) {
  std::promise<Seen> seen;
  std::thread helper = CurrentTask::StartThread([&] {
    Seen s;
    s.speedup = CurrentTask::Clock().speedup();
    s.stopped_before = CurrentTask::StopRequested();
    CurrentTask::ReportProgress({.done = 1});  // no sink: dropped
    s.pause_result = CurrentTask::Sleep(1ms);
    s.may_go_on = CurrentTask::ProcessPending();
    seen.set_value(s);
  });
  ASSERT_TRUE(helper.joinable());
  helper.join();
  const Seen s = seen.get_future().get();
  EXPECT_EQ(s.speedup, 1.0);
  EXPECT_FALSE(s.stopped_before);
  EXPECT_TRUE(s.pause_result);
  EXPECT_TRUE(s.may_go_on);
}

// Task threads and threads started with StartThread wake from their pauses on
// time instead of having the kernel group their wake-ups, whatever the
// thread that starts them asked for.
TEST(CurrentTask, TaskThreadsAskForOnTimeWakeUps) {
  const int before = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  ASSERT_EQ(::prctl(PR_SET_TIMERSLACK, 50'000UL, 0UL, 0UL, 0UL), 0);
  int task_slack = -1;
  int thread_slack = -1;
  {
    TaskClock clock;
    TaskRunner runner(clock);
    runner.StartTask([&] { task_slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); });
    runner.JoinAll();
  }
  std::thread helper =
      CurrentTask::StartThread([&] { thread_slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); });
  if (helper.joinable()) helper.join();
  ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(before), 0UL, 0UL, 0UL);
  EXPECT_EQ(task_slack, 1);
  EXPECT_EQ(thread_slack, 1);
}

}  // namespace
}  // namespace pixora
