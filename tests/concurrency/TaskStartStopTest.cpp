// Tasks started and stopped at random moments: by the runner from several
// threads, and by the window's buttons while the collections run against a
// loopback service.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "task/CurrentTask.h"
#include "task/TaskRunner.h"
#include "tests/support/collect_TestRig.h"
#include "ui/MainWindowDesign.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
using testing::CollectJpeg;
using testing::CollectRig;

void SpinFor(std::mt19937& random, int most) {
  for (int spin = std::uniform_int_distribution<int>(0, most)(random); spin > 0; --spin)
    std::this_thread::yield();
}

TEST(TaskStartStop, TasksStoppedAtRandomMomentsAllEndAndTheirThreadsWithThem) {
  const TaskClock real_time;
  TaskRunner runner(real_time);
  WindowModel main(MainWindowDesign());
  std::atomic<int> entered{0};
  std::atomic<int> left{0};
  std::atomic<int> children{0};

  auto task = [&](unsigned seed) {
    ++entered;
    std::mt19937 random(seed);
    for (int step = 0; step < 20; ++step) {
      if (!CurrentTask::Sleep(std::chrono::microseconds(random() % 400))) break;
      main.SetText("标签_360", PropertyId::Caption, std::to_string(seed));
      if (step % 5 != 0) continue;
      // A thread of the task's own, which a stop of the task reaches too.
      std::thread child = CurrentTask::StartThread([&] {
        ++children;
        for (int i = 0; i < 20 && CurrentTask::Sleep(100us); ++i)
          main.SetText("标签3", PropertyId::Caption, "child");
      });
      ASSERT_TRUE(child.joinable());
      child.join();
    }
    ++left;
  };

  constexpr int kStarters = 3;
  constexpr int kTasksEach = 40;
  std::mutex handles_mutex;
  std::vector<TaskHandle> handles;
  std::atomic<int> starters_done{0};
  std::vector<std::thread> threads;
  for (int s = 0; s < kStarters; ++s) {
    threads.emplace_back([&, s] {
      std::mt19937 random(100 + s);
      for (int t = 0; t < kTasksEach; ++t) {
        TaskHandle handle =
            runner.StartTask([&task, seed = unsigned(s * 1000 + t)] { task(seed); });
        {
          std::lock_guard lock(handles_mutex);
          handles.push_back(handle);
        }
        SpinFor(random, 300);
      }
      ++starters_done;
    });
  }
  // Stops land on random tasks at random moments, and a join runs beside it all.
  threads.emplace_back([&] {
    std::mt19937 random(7);
    while (starters_done < kStarters) {
      TaskHandle victim;
      {
        std::lock_guard lock(handles_mutex);
        if (!handles.empty()) victim = handles[random() % handles.size()];
      }
      victim.RequestStop();
      SpinFor(random, 500);
    }
  });
  threads.emplace_back([&] {
    while (starters_done < kStarters) runner.JoinAll();
  });
  for (std::thread& t : threads) t.join();
  runner.StopAll();

  EXPECT_EQ(entered, kStarters * kTasksEach);
  EXPECT_EQ(left, entered);
  EXPECT_GT(children, 0);
  for (const TaskHandle& handle : handles) EXPECT_TRUE(handle.Finished());
}

// The window thread clicks the collection buttons at random moments while
// their runs go on against one loopback service.
TEST(TaskStartStop, ButtonsClickedAtRandomMomentsLeaveOnlyWholePictures) {
  CollectRig rig;
  std::set<std::string> served;
  for (int i = 1; i <= 4; ++i) {
    std::string picture = CollectJpeg(20000, static_cast<unsigned char>(0x10 + i));
    rig.service.AddPicture("/p/" + std::to_string(i) + ".jpg", picture);
    served.insert(std::move(picture));
  }
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"});
  rig.service.SetAlbumListPage("ch=beauty&t1=599", 30, {{"a1", "春", "风景"}});
  rig.service.SetAlbum("ch=beauty&t1=599", "a1", {"/p/1.jpg", "/p/2.jpg"});
  rig.SetText("编辑框_搜索词", "猫\r\n猫");
  rig.SetText("编辑框_采集页数", "1");
  const std::string cache = rig.app_data_dir() + "/KuGou8/SingerImg";
  ASSERT_TRUE(FileSystem::CreateDirectoryTree(cache));
  ASSERT_TRUE(FileSystem::WriteFileAtomic(
      cache + "/歌手.krs", CollectJpeg(700, 1) + CollectJpeg(800, 2) + CollectJpeg(20000, 0x13)));
  served.insert(CollectJpeg(20000, 0x13));

  const std::vector<std::string> buttons = {"按钮_关键词下载", "按钮_开始提取", "按钮_开始360"};
  std::mt19937 random(3);
  for (int click = 0; click < 120; ++click) {
    rig.Click(buttons[random() % buttons.size()]);
    SpinFor(random, 3000);
  }
  // Back at rest: a toggle still running gets its stop click.
  if (rig.Text("按钮_关键词下载") == "停止下载") rig.Click("按钮_关键词下载");
  if (rig.Text("按钮_开始提取") == "停止提取") rig.Click("按钮_开始提取");
  rig.runner.JoinAll();

  EXPECT_EQ(rig.Text("按钮_关键词下载"), "开始下载");
  // Every file written is one of the served pictures, whole.
  int files = 0;
  for (const std::string& folder :
       {rig.save_dir(), rig.save_dir() + "/猫", rig.program_dir() + "/风景/春"}) {
    for (const std::string& name : CollectRig::Entries(folder)) {
      if (FileSystem::IsDirectory(folder + "/" + name)) continue;
      ++files;
      EXPECT_EQ(served.count(CollectRig::ReadAll(folder + "/" + name)), 1u)
          << folder << "/" << name;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace pixora
