/*
 * Tests TaskButtons on a main window model. A click on a collection button starts or stops a task
 * on a runner whose clock runs sixty times fast, and the button captions follow. Each test ends
 * with JoinAll, so every task is done, along with the references it captured, before the fixture
 * goes away.
 */
#include "app/TaskButtons.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "task/CurrentTask.h"
#include "ui/MainWindowDesign.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

class TaskButtonsTest : public testing::Test {
 protected:
  std::string Caption(const char* button) { return window_.GetText(button, PropertyId::Caption); }
  // Asserts that Raise reports success for the click.
  void Click(const char* button) { ASSERT_TRUE(window_.Raise(button, ControlEvent::Clicked)); }
  void Bind(CollectionTasks tasks) {
    buttons_ = std::make_unique<TaskButtons>(window_, runner_, globals_, std::move(tasks));
    buttons_->Bind();
  }

  WindowModel window_{MainWindowDesign()};
  // An hour's pause lasts a minute: a stop that does not arrive fails the
  // test instead of hanging it.
  TaskClock clock_{60};
  TaskRunner runner_{clock_};
  AppGlobals globals_;
  std::unique_ptr<TaskButtons> buttons_;
};

// A task that runs until it is stopped, then tries one more status write.
std::function<void()> UntilStopped(WindowModel& window, std::atomic<int>& runs,
                                   std::atomic<int>& stopped) {
  // Captures by reference, so the window and counters must outlive the task, which each test's
  // JoinAll ensures.
  return [&] {
    ++runs;
    // One hour at a speed-up of 60 is one minute. A stop ends the wait at once, and Sleep then
    // returns false.
    if (!CurrentTask::Sleep(1h)) ++stopped;
    // Written after the stop. The tests expect this write to be dropped.
    window.SetText("标签_搜索显示", PropertyId::Caption, "written after the stop");
  };
}

TEST_F(TaskButtonsTest, KeywordButtonStartsAndStopsWithItsCaption) {
  std::atomic<int> runs{0}, stopped{0};
  Bind({.keyword = UntilStopped(window_, runs, stopped)});
  Click("按钮_关键词下载");
  EXPECT_EQ(Caption("按钮_关键词下载"), "停止下载");
  Click("按钮_关键词下载");
  EXPECT_EQ(Caption("按钮_关键词下载"), "开始下载");
  runner_.JoinAll();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(stopped, 1);
  // Empty because the task's write after its stop did not land.
  EXPECT_EQ(window_.GetText("标签_搜索显示", PropertyId::Caption), "");
}

TEST_F(TaskButtonsTest, KeywordRunThatEndsByItselfKeepsTheStopCaptionForOneClick) {
  std::atomic<int> runs{0};
  Bind({.keyword = [&] { ++runs; }});
  Click("按钮_关键词下载");
  runner_.JoinAll();
  // The task ended by itself, but the caption still says stop until one more click.
  EXPECT_EQ(Caption("按钮_关键词下载"), "停止下载");
  Click("按钮_关键词下载");  // nothing left to stop
  runner_.JoinAll();
  EXPECT_EQ(Caption("按钮_关键词下载"), "开始下载");
  // That click only reset the caption; there was no second run.
  EXPECT_EQ(runs, 1);
  Click("按钮_关键词下载");
  runner_.JoinAll();
  EXPECT_EQ(Caption("按钮_关键词下载"), "停止下载");
  EXPECT_EQ(runs, 2);
}

TEST_F(TaskButtonsTest, ExtractionButtonTogglesAndTheTaskRestoresItWhenDone) {
  std::atomic<int> runs{0}, stopped{0};
  std::atomic<bool> finish_normally{false};
  Bind({.extraction = [&] {
    ++runs;
    if (!finish_normally && !CurrentTask::Sleep(1h)) {
      ++stopped;
      window_.SetText("按钮_开始提取", PropertyId::Caption, "written after the stop");
      return;
    }
    // A normal end puts the start caption back by itself.
    window_.SetText("按钮_开始提取", PropertyId::Caption, "开始提取");
  }});
  Click("按钮_开始提取");
  EXPECT_EQ(Caption("按钮_开始提取"), "停止提取");
  // The second click stops the task and restores the caption at once, before the task has ended.
  Click("按钮_开始提取");
  EXPECT_EQ(Caption("按钮_开始提取"), "开始提取");
  runner_.JoinAll();
  EXPECT_EQ(stopped, 1);
  // The stopped task's own caption write was dropped.
  EXPECT_EQ(Caption("按钮_开始提取"), "开始提取");

  finish_normally = true;
  Click("按钮_开始提取");
  runner_.JoinAll();
  EXPECT_EQ(Caption("按钮_开始提取"), "开始提取");
  EXPECT_EQ(runs, 2);
}

// A task that ends at once puts "开始提取" back itself; that must stay the last
// word, so the caption changes before the task exists.
TEST_F(TaskButtonsTest, ExtractionCaptionChangesBeforeTheTaskStarts) {
  Bind({.extraction = [&] { window_.SetText("按钮_开始提取", PropertyId::Caption, "开始提取"); }});
  bool started_before_caption = false;
  window_.Subscribe([&](const ControlName& name, Property) {
    // On each change of the caption to stop, records whether the photo task's handle was already
    // set.
    if (name == "按钮_开始提取" && Caption("按钮_开始提取") == "停止提取")
      started_before_caption = !globals_.photo_task.empty();
  });
  Click("按钮_开始提取");
  runner_.JoinAll();
  EXPECT_FALSE(started_before_caption);
  EXPECT_EQ(Caption("按钮_开始提取"), "开始提取");
}

// A collection that is not wired behaves as a task that ends at once.
TEST_F(TaskButtonsTest, UnwiredCollectionsStartNothing) {
  Bind({});
  for (const char* button : {"按钮_关键词下载", "按钮_开始提取", "按钮_开始360", "按钮1"})
    Click(button);
  runner_.JoinAll();
  // The keyword caption still toggles, though no handle is kept.
  EXPECT_EQ(Caption("按钮_关键词下载"), "停止下载");
  EXPECT_TRUE(globals_.keyword_task.empty());
  EXPECT_TRUE(globals_.photo_task.empty());
}

TEST_F(TaskButtonsTest, TwoAlbumClicksRunSideBySide) {
  std::mutex mutex;
  std::condition_variable both;
  int running = 0;
  std::atomic<int> saw_the_other{0};
  Bind({.albums = [&] {
    std::unique_lock lock(mutex);
    ++running;
    both.notify_all();
    // Each run waits up to ten seconds for the other to arrive, so both counting proves that the
    // two ran at the same time.
    if (both.wait_for(lock, 10s, [&] { return running == 2; })) ++saw_the_other;
  }});
  Click("按钮_开始360");
  Click("按钮_开始360");
  // Album clicks leave the caption as it is.
  EXPECT_EQ(Caption("按钮_开始360"), "开始");
  runner_.JoinAll();
  EXPECT_EQ(saw_the_other, 2);
}

TEST_F(TaskButtonsTest, RandomWordsButtonStartsItsTaskAndKeepsItsCaption) {
  std::atomic<int> runs{0};
  Bind({.random_words = [&] { ++runs; }});
  Click("按钮1");
  Click("按钮1");
  runner_.JoinAll();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Caption("按钮1"), "生成随机关键词");
  // Random words do not take the keyword handle.
  EXPECT_TRUE(globals_.keyword_task.empty());
}

}  // namespace
}  // namespace pixora
