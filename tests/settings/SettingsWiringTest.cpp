// The program's windows keep their edit boxes across a restart and log the
// start-up milestones, with every part but the disk faked.

#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "platform/FileSystem.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempFolder.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"

namespace pixora {
namespace {

class ShowingWindows : public WindowSystem {
 public:
  void Show(WindowModel& window) override {
    window.Raise(WindowModel::kSelf, ControlEvent::Created);
  }
};

class CountingShell : public SystemShell {
 public:
  bool OpenAddress(std::string_view) override { return false; }
  bool StartProgram(std::string_view) override { return false; }
  void EndProcess() override { ++ended; }
  int ended = 0;
};

class DecliningDialogs : public Dialogs {
 public:
  void Information(std::string_view, std::string_view) override {}
  DialogAnswer Confirm(std::string_view, std::string_view) override { return DialogAnswer::Cancel; }
};

class MorningClock final : public WallClock {
 public:
  std::tm Now() const override { return LocalTime(2021, 12, 8, 9); }
};

// One run of the program: both windows, started and through its start-up sequence.
class ProgramRun {
 public:
  ProgramRun(const std::string& program_dir, const std::string& documents_dir)
      : settings_(program_dir), run_log_(program_dir, clock_) {
    app_ = std::make_unique<Application>(ApplicationParts{
        .startup_window = startup,
        .main_window = main,
        .windows = windows_,
        .shell = shell,
        .dialogs = dialogs_,
        .runner = runner_,
        .endpoints = endpoints_,
        .settings = settings_,
        .run_log = run_log_,
        .program_dir = program_dir,
        .documents_dir = documents_dir,
    });
    app_->Start();
    startup.Raise("时钟1", ControlEvent::Tick);
  }

  WindowModel startup{StartupWindowDesign()};
  WindowModel main{MainWindowDesign()};
  CountingShell shell;

 private:
  ShowingWindows windows_;
  DecliningDialogs dialogs_;
  TaskClock task_clock_;
  TaskRunner runner_{task_clock_};
  Endpoints endpoints_;
  MorningClock clock_;
  ControlStateStore settings_;
  RunLog run_log_;
  std::unique_ptr<Application> app_;
};

TEST(SettingsWiring, EditBoxesSurviveARestart) {
  TempFolder folder;
  const std::string program_dir = folder.path() + "/程序";
  ASSERT_TRUE(FileSystem::CreateDirectory(program_dir));
  {
    ProgramRun first(program_dir, folder.path() + "/");
    EXPECT_TRUE(FileSystem::IsDirectory(program_dir + "/data")) << "created by the restore";
    EXPECT_EQ(first.main.GetText("编辑框_目录", PropertyId::Content), program_dir + "/xiezhen");
    first.main.SetText("编辑框_目录", PropertyId::Content, "/pictures/新");
    first.main.Raise("按钮4", ControlEvent::Clicked);
    EXPECT_EQ(first.shell.ended, 0);
    // What changes after "保存配置" is kept by closing the window.
    first.main.SetText("编辑框_搜索词", PropertyId::Content, "猫\r\n\"狗\"");
    first.main.SetText("编辑框_关键词个数", PropertyId::Content, "");
    first.main.Raise(WindowModel::kSelf, ControlEvent::Destroying);
    EXPECT_EQ(first.shell.ended, 1);
  }
  ProgramRun second(program_dir, folder.path() + "/");
  EXPECT_EQ(second.main.GetText("编辑框_目录", PropertyId::Content), "/pictures/新");
  EXPECT_EQ(second.main.GetText("编辑框_搜索词", PropertyId::Content), "猫\r\n\"狗\"");
  EXPECT_EQ(second.main.GetText("编辑框_关键词个数", PropertyId::Content), "300");
}

TEST(SettingsWiring, SecondRunLogsItsStartUp) {
  TempFolder folder;
  const std::string log = folder.path() + "/data/运行日志2021年12月8日.txt";
  ProgramRun(folder.path(), folder.path() + "/");
  ProgramRun(folder.path(), folder.path() + "/");
  // The start-up tasks log too, each at its own pace (the first run's version
  // task may find the data folder made meanwhile); the sequence's own entries
  // come once each, newest first: the first run had no data folder yet when
  // its sequence logged.
  const std::string text = FileSystem::ReadFile(log).value_or("");
  const std::string created = "2021年12月8日9时   启动窗口创建完毕\r\n";
  const std::string thread = "2021年12月8日9时   启动窗口线程\r\n";
  ASSERT_NE(text.find(created), std::string::npos) << text;
  EXPECT_EQ(text.find(created), text.rfind(created));
  EXPECT_EQ(text.find(thread), text.rfind(thread));
  EXPECT_LT(text.find(thread), text.find(created));
  EXPECT_NE(text.find("2021年12月8日9时   显示版本号3.8\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pixora
