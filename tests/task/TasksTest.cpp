#include "task/Tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "task/CurrentTask.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class RecordingPump : public GuiPump {
 public:
  void ProcessPending() override { ++pending; }
  void WaitFor(std::chrono::nanoseconds d) override { waits.push_back(d); }
  int pending = 0;
  std::vector<std::chrono::nanoseconds> waits;
};

class PumpScope {
 public:
  explicit PumpScope(GuiPump* pump) { CurrentTask::SetGuiPump(pump); }
  ~PumpScope() { CurrentTask::SetGuiPump(nullptr); }
};

TEST(WaitResponsive, OnTheWindowThreadWaitsThroughThePumpInEveryUnit) {
  struct Case {
    long long amount;
    int unit;
    std::chrono::nanoseconds expected;
  };
  const Case cases[] = {
      {200, kMilliseconds, 200ms},
      {5, kSeconds, 5s},
      {2, kMinutes, 120s},
      {3, kHours, 3h},
      {7, 9, 7ms},
      {1'000'000'000'000'000, kHours, 1'000'000'000'000ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " x unit " << c.unit);
    RecordingPump pump;
    PumpScope scope(&pump);
    EXPECT_TRUE(WaitResponsive(c.amount, c.unit));
    ASSERT_EQ(pump.waits.size(), 1u);
    EXPECT_EQ(pump.waits[0], c.expected);
  }
}

TEST(WaitResponsive, NothingToWaitForOnlyHandlesPendingEvents) {
  RecordingPump pump;
  PumpScope scope(&pump);
  EXPECT_TRUE(WaitResponsive(0, kSeconds));
  EXPECT_TRUE(WaitResponsive(-5, kSeconds));
  EXPECT_TRUE(pump.waits.empty());
  EXPECT_EQ(pump.pending, 2);
}

TEST(WaitResponsive, OnAWorkerSleepsAboutTheScaledTime) {
  TaskClock real;
  TaskRunner runner(real);
  Clock::duration elapsed{};
  runner.StartTask([&] {
    auto start = Clock::now();
    WaitResponsive(200, kMilliseconds);
    elapsed = Clock::now() - start;
  });
  runner.JoinAll();
  EXPECT_GE(elapsed, 200ms);
  EXPECT_LT(elapsed, 2s);  // generous: a loaded machine may oversleep

  TaskClock fast(1000);
  TaskRunner sped_up(fast);
  sped_up.StartTask([&] {
    auto start = Clock::now();
    WaitResponsive(5, kSeconds);
    elapsed = Clock::now() - start;
  });
  sped_up.JoinAll();
  EXPECT_GE(elapsed, 5ms);
  EXPECT_LT(elapsed, 2s);
}

TEST(StopTask, InterruptsALongPausePromptly) {
  TaskClock real;
  TaskRunner runner(real);
  std::atomic<bool> waiting{false};
  std::atomic<int> result{-1};
  std::atomic<bool> stop_seen{false};
  TaskHandle handle = runner.StartTask([&] {
    waiting = true;
    waiting.notify_all();
    result = WaitResponsive(1, kHours) ? 1 : 0;
    stop_seen = CurrentTask::StopRequested();
  });
  waiting.wait(false);
  auto start = Clock::now();
  StopTask(handle);
  runner.JoinAll();
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stop_seen);
  EXPECT_TRUE(handle.Finished());
}

TEST(StopTask, EmptyAndFinishedHandlesAreLeftAlone) {
  TaskHandle none;
  StopTask(none);
  EXPECT_TRUE(none.empty());

  TaskClock real;
  TaskRunner runner(real);
  TaskHandle done = runner.StartTask([] {});
  runner.JoinAll();
  StopTask(done);
  EXPECT_TRUE(done.Finished());
}

TEST(TaskRunner, JoinAllWaitsForTasksStartedByTasksAndBindsTheClock) {
  TaskClock fast(50);
  TaskRunner runner(fast);
  std::atomic<int> ran{0};
  std::atomic<double> seen_speedup{0};
  runner.StartTask([&] {
    seen_speedup = CurrentTask::Clock().speedup();
    runner.StartTask([&] {
      (void)CurrentTask::Sleep(100ms);
      ++ran;
    });
    ++ran;
  });
  runner.JoinAll();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(seen_speedup, 50);
}

TEST(TaskRunner, DestructionStopsAndJoinsRunningTasks) {
  TaskClock real;
  std::atomic<bool> paused_result{true};
  std::atomic<bool> started{false};
  {
    TaskRunner runner(real);
    runner.StartTask([&] {
      started = true;
      started.notify_all();
      paused_result = CurrentTask::Sleep(1h);
    });
    started.wait(false);
  }
  EXPECT_FALSE(paused_result);
}

}  // namespace
}  // namespace pixora
