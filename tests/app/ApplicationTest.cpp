#include "app/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/collect_TestRig.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"

namespace pixora {
namespace {

class FakeWindows : public WindowSystem {
 public:
  void Show(WindowModel& window) override {
    shown.push_back(window.design().name);
    window.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
    window.Raise(WindowModel::kSelf, ControlEvent::Created);
  }
  std::vector<std::string> shown;
};

class FakeShell : public SystemShell {
 public:
  bool OpenAddress(std::string_view address) override {
    opened.emplace_back(address);
    return true;
  }
  bool StartProgram(std::string_view) override { return false; }
  void EndProcess() override { ++ended; }
  std::vector<std::string> opened;
  int ended = 0;
};

class ApplicationTest : public ::testing::Test {
 protected:
  Application& Make(std::string documents_dir = "/home/u/Documents/") {
    endpoints_.sample_library = "http://127.0.0.1:9/library";
    app_ = std::make_unique<Application>(ApplicationParts{
        .startup_window = startup_,
        .main_window = main_,
        .windows = windows_,
        .shell = shell_,
        .dialogs = dialogs_,
        .runner = runner_,
        .endpoints = endpoints_,
        .settings = settings_,
        .run_log = run_log_,
        .program_dir = "/opt/图库",
        .documents_dir = std::move(documents_dir),
    });
    app_->Start();
    return *app_;
  }
  void Tick() { startup_.Raise("时钟1", ControlEvent::Tick); }

  WindowModel startup_{StartupWindowDesign()};
  WindowModel main_{MainWindowDesign()};
  FakeWindows windows_;
  FakeShell shell_;
  testing::RecordingDialogs dialogs_;
  TaskClock clock_;
  TaskRunner runner_{clock_};
  Endpoints endpoints_;
  TempFolder settings_folder_;
  ControlStateStore settings_{settings_folder_.path()};
  SystemWallClock wall_clock_;
  RunLog run_log_{settings_folder_.path(), wall_clock_};
  std::unique_ptr<Application> app_;
};

TEST_F(ApplicationTest, StartShowsOnlyTheStartupWindowWithTheProgramWideValuesSet) {
  Application& app = Make();
  EXPECT_EQ(windows_.shown, std::vector<std::string>{"startup"});
  EXPECT_EQ(app.globals().product_name, "Pixora");
  EXPECT_EQ(app.globals().version, "3.8");
  EXPECT_EQ(app.globals().software_id, "pixora");
  EXPECT_EQ(startup_.GetInt("时钟1", PropertyId::Interval), 1000);
}

TEST_F(ApplicationTest, FirstTickRunsTheSequenceOnceAndOpensTheMainWindow) {
  Application& app = Make();
  Tick();
  EXPECT_EQ(startup_.GetInt("时钟1", PropertyId::Interval), 0);
  EXPECT_EQ(startup_.GetText(WindowModel::kSelf, PropertyId::Title), "Pixora");
  EXPECT_EQ(startup_.GetText("透明标签3", PropertyId::Caption), "Pixora");
  EXPECT_EQ(app.globals().startup_settings_path, "/home/u/Documents/pixora-velmosoftyz.ini");
  EXPECT_EQ(windows_.shown, (std::vector<std::string>{"startup", "main"}));
  EXPECT_FALSE(startup_.GetBool(WindowModel::kSelf, PropertyId::Visible));
  EXPECT_TRUE(main_.GetBool(WindowModel::kSelf, PropertyId::Visible));
  EXPECT_EQ(main_.GetText(WindowModel::kSelf, PropertyId::Title), "Pixora v3.8");
  EXPECT_EQ(main_.GetText("编辑框_目录", PropertyId::Content), "/opt/图库/xiezhen");

  startup_.SetText("透明标签3", PropertyId::Caption, "changed later");
  Tick();  // a tick queued before the timer stopped
  EXPECT_EQ(windows_.shown.size(), 2u);
  EXPECT_EQ(startup_.GetText("透明标签3", PropertyId::Caption), "changed later");
  EXPECT_EQ(shell_.ended, 0);
}

TEST_F(ApplicationTest, WithoutADocumentsFolderTheSettingsFileNameStandsAlone) {
  Application& app = Make("");
  Tick();
  EXPECT_EQ(app.globals().startup_settings_path, "pixora-velmosoftyz.ini");
  EXPECT_EQ(windows_.shown.back(), "main");
}

TEST_F(ApplicationTest, StartupWindowButtons) {
  Make();
  Tick();
  startup_.Raise("帮助教程", ControlEvent::Clicked);
  EXPECT_EQ(startup_.GetInt("选择夹1", PropertyId::CurrentPage), 1);
  EXPECT_EQ(shell_.ended, 0);
  startup_.Raise("关闭软件", ControlEvent::Clicked);
  EXPECT_EQ(shell_.ended, 1);
}

TEST_F(ApplicationTest, ClosingEitherWindowEndsTheProcess) {
  for (WindowModel* window : {&main_, &startup_}) {
    SCOPED_TRACE(window->design().name);
    shell_.ended = 0;
    Make();
    Tick();
    window->Raise(WindowModel::kSelf, ControlEvent::Destroying);
    EXPECT_EQ(shell_.ended, 1);
  }
}

TEST_F(ApplicationTest, MainWindowButtonsSaveQuietlyAndOpenTheSampleLibrary) {
  Make();
  Tick();
  main_.Raise("按钮4", ControlEvent::Clicked);
  main_.Raise("按钮4", ControlEvent::Clicked);
  EXPECT_EQ(shell_.ended, 0);
  EXPECT_TRUE(shell_.opened.empty());
  main_.Raise("按钮2", ControlEvent::Clicked);
  EXPECT_EQ(shell_.opened, std::vector<std::string>{"http://127.0.0.1:9/library"});
}

}  // namespace
}  // namespace pixora
