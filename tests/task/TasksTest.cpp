#include "task/Tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>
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

// A stop asked for while the window thread waits (a click handled by the
// pump) ends that pause and every later one without waiting.
TEST(WaitResponsive, OnTheWindowThreadAStopEndsThisAndLaterPauses) {
  auto stop = std::make_shared<StopState>();
  class StoppingPump : public RecordingPump {
   public:
    explicit StoppingPump(StopState& stop) : stop_(stop) {}
    void WaitFor(std::chrono::nanoseconds d) override {
      RecordingPump::WaitFor(d);
      stop_.RequestStop();
    }

   private:
    StopState& stop_;
  } pump(*stop);
  PumpScope scope(&pump);
  CurrentTask::Scope bound({.stop = stop});
  EXPECT_FALSE(WaitResponsive(1, kSeconds));
  EXPECT_FALSE(WaitResponsive(1, kSeconds));
  EXPECT_EQ(pump.waits.size(), 1u);
}

TEST(WaitResponsive, NothingToWaitForOnlyHandlesPendingEvents) {
  RecordingPump pump;
  PumpScope scope(&pump);
  EXPECT_TRUE(WaitResponsive(0, kSeconds));
  EXPECT_TRUE(WaitResponsive(-5, kSeconds));
  EXPECT_TRUE(pump.waits.empty());
  EXPECT_EQ(pump.pending, 2);
}

// A long pause that only a stop or the task clock can end before the test's
// deadline: 1 hour at this speed-up lasts 60 s.
constexpr double kSlowedHour = 60;
// Far more than any wake-up needs, far less than kSlowedHour's pause.
constexpr auto kDeadline = 30s;

TEST(WaitResponsive, OnAWorkerWaitsAtLeastTheScaledTime) {
  struct Case {
    double speedup;
    long long amount;
    int unit;
    Clock::duration at_least;
  } cases[] = {{1, 200, kMilliseconds, 200ms}, {1000, 5, kSeconds, 5ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed-up " << c.speedup);
    TaskClock clock(c.speedup);
    TaskRunner runner(clock);
    Clock::duration elapsed{};
    runner.StartTask([&] {
      const auto start = Clock::now();
      EXPECT_TRUE(WaitResponsive(c.amount, c.unit));
      elapsed = Clock::now() - start;
    });
    runner.JoinAll();
    EXPECT_GE(elapsed, c.at_least);
  }
}

TEST(WaitResponsive, TheTaskClockShortensThePause) {
  // An hour at a speed-up of 3.6 million is a millisecond: the pause must end
  // long before the deadline.
  std::promise<bool> paused;
  TaskClock fast(3'600'000);
  TaskRunner runner(fast);  // destroyed before the promise it may still set
  runner.StartTask([&] { paused.set_value(WaitResponsive(1, kHours)); });
  std::future<bool> result = paused.get_future();
  ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
  EXPECT_TRUE(result.get());

  // On the window thread the scaled time goes to the pump.
  RecordingPump pump;
  PumpScope scope(&pump);
  CurrentTask::Scope bound({.clock = &fast});
  EXPECT_TRUE(WaitResponsive(2, kHours));
  EXPECT_EQ(pump.waits, std::vector<std::chrono::nanoseconds>{2ms});
}

TEST(StopTask, InterruptsALongPausePromptly) {
  std::promise<void> waiting;
  std::promise<std::pair<bool, bool>> ended;  // pause result, stop seen
  TaskClock slowed(kSlowedHour);
  TaskRunner runner(slowed);  // destroyed before the promises it may still set
  TaskHandle handle = runner.StartTask([&] {
    waiting.set_value();
    const bool result = WaitResponsive(1, kHours);
    ended.set_value({result, CurrentTask::StopRequested()});
  });
  waiting.get_future().wait();
  StopTask(handle);
  std::future<std::pair<bool, bool>> outcome = ended.get_future();
  ASSERT_EQ(outcome.wait_for(kDeadline), std::future_status::ready);
  EXPECT_EQ(outcome.get(), std::make_pair(false, true));
  runner.JoinAll();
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
  TaskClock slowed(kSlowedHour);
  std::atomic<bool> paused_result{true};
  std::atomic<bool> started{false};
  {
    TaskRunner runner(slowed);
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
