/*
 * Drives Application through its window models, with fakes for the window system and the shell, a
 * temp folder as program, documents and desktop folder, and a real task runner. Make builds and
 * starts a fresh Application. Tick raises the start-up timer's tick, which runs the start-up
 * sequence. Tests then check the windows shown, properties, the settings files written, the
 * addresses opened and whether the process was ended.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileSystem.h"
#include "settings/SettingsFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/collect_TestRig.h"
#include "tests/support/services_TestRig.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"

namespace pixora {
namespace {

class FakeWindows : public WindowSystem {
 public:
  // Records the design's name and then does what a shown window reports: it becomes visible and
  // raises Created.
  void Show(WindowModel& window) override {
    shown.push_back(window.design().name);
    window.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
    window.Raise(WindowModel::kSelf, ControlEvent::Created);
  }
  std::vector<std::string> shown;
};

class FakeShell : public SystemShell {
 public:
  // Records the address instead of opening it and reports success.
  bool OpenAddress(std::string_view address) override {
    opened.emplace_back(address);
    return true;
  }
  bool StartProgram(std::string_view) override { return false; }
  // Counts instead of ending the process, so a test can see the end and go on.
  void EndProcess() override { ++ended; }
  std::vector<std::string> opened;
  int ended = 0;
};

// The start-up window keeps its boxes in a settings file of its own. Its
// design has none at present, so one box of each kind is added to see them kept.
WindowDesign StartupWithBoxes() {
  WindowDesign design = StartupWindowDesign();
  design.controls.push_back({.name = "编辑框_测试", .kind = ControlKind::EditBox});
  design.controls.push_back(
      {.name = "选择框_测试", .kind = ControlKind::CheckBox, .checked = true});
  return design;
}

class ApplicationTest : public ::testing::Test {
 protected:
  // May be called again within one test. The previous Application is replaced, while the windows,
  // the shell and the settings keep their state.
  Application& Make(std::optional<std::string> documents_dir = std::nullopt) {
    // FakeShell only records this address, and the test compares it as text.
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
        .program_dir = program_dir(),
        .documents_dir = documents_dir.value_or(documents_dir_),
        .desktop_dir = folder_.path() + "/",
        .program_path = program_dir() + "/pixora",
        .register_fatal_error_hook = [this] { ++hooks_registered_; },
        .collections = collections_,
    });
    app_->Start();
    return *app_;
  }
  void Tick() { startup_.Raise("时钟1", ControlEvent::Tick); }
  const std::string& program_dir() const { return folder_.path(); }

  // Declared first because later members build paths from it. It is also destroyed last, after
  // everything that writes into it.
  TempFolder folder_;
  const std::string documents_dir_ = folder_.path() + "/";
  WindowModel startup_{StartupWithBoxes()};
  WindowModel main_{MainWindowDesign()};
  FakeWindows windows_;
  FakeShell shell_;
  testing::RecordingDialogs dialogs_;
  // Default speed-up, so real time. It is declared before runner_, which keeps a reference to it.
  TaskClock clock_;
  TaskRunner runner_{clock_};
  Endpoints endpoints_;
  ControlStateStore settings_{program_dir()};
  SystemWallClock wall_clock_;
  RunLog run_log_{program_dir(), wall_clock_};
  CollectionTasks collections_;
  int hooks_registered_ = 0;
  std::unique_ptr<Application> app_;
};

TEST_F(ApplicationTest, StartShowsOnlyTheStartupWindowWithItsTimerRunning) {
  Make();
  // Only the start-up window is shown until the first tick.
  EXPECT_EQ(windows_.shown, std::vector<std::string>{"startup"});
  // The start-up sequence hangs on the timer's first tick.
  EXPECT_GT(startup_.GetInt("时钟1", PropertyId::Interval), 0);
}

TEST_F(ApplicationTest, FirstTickRunsTheSequenceOnceAndOpensTheMainWindow) {
  Application& app = Make();
  Tick();
  const AppGlobals& globals = app.globals();
  // The first tick stops the timer by setting its interval to zero.
  EXPECT_EQ(startup_.GetInt("时钟1", PropertyId::Interval), 0);
  ASSERT_FALSE(globals.product_name.empty());
  EXPECT_EQ(startup_.GetText(WindowModel::kSelf, PropertyId::Title), globals.product_name);
  EXPECT_EQ(startup_.GetText("透明标签3", PropertyId::Caption), globals.product_name);
  EXPECT_EQ(globals.startup_settings_path, documents_dir_ + "pixora-velmosoftyz.ini");
  EXPECT_EQ(windows_.shown, (std::vector<std::string>{"startup", "main"}));
  EXPECT_FALSE(startup_.GetBool(WindowModel::kSelf, PropertyId::Visible));
  EXPECT_TRUE(main_.GetBool(WindowModel::kSelf, PropertyId::Visible));
  // The version is the one the build passes in, not one kept in the code.
  EXPECT_EQ(globals.version, PIXORA_VERSION);
  EXPECT_EQ(main_.GetText(WindowModel::kSelf, PropertyId::Title),
            globals.product_name + " v" + PIXORA_VERSION);
  // The directory box defaults to the xiezhen folder beside the program.
  EXPECT_EQ(main_.GetText("编辑框_目录", PropertyId::Content), program_dir() + "/xiezhen");

  startup_.SetText("透明标签3", PropertyId::Caption, "changed later");
  // This shows that the sequence runs only once: no third window opens, and the caption keeps the
  // changed text.
  Tick();  // a tick queued before the timer stopped
  EXPECT_EQ(windows_.shown.size(), 2u);
  EXPECT_EQ(startup_.GetText("透明标签3", PropertyId::Caption), "changed later");
  EXPECT_EQ(shell_.ended, 0);
}

TEST_F(ApplicationTest, WithoutADocumentsFolderTheSettingsFileNameStandsAlone) {
  // An empty documents folder is joined to the name as it is, which leaves only the file name.
  Application& app = Make("");
  Tick();
  EXPECT_EQ(app.globals().startup_settings_path, "pixora-velmosoftyz.ini");
  EXPECT_EQ(windows_.shown.back(), "main");
}

// The start-up window's boxes come back from its settings file in the
// Documents folder and go back there when it is closed either way.
TEST_F(ApplicationTest, StartupWindowKeepsItsBoxesInItsOwnSettingsFile) {
  // Const, so each Write below goes through a copy, since Write is not const.
  const SettingsFile file(documents_dir_ + "pixora-velmosoftyz.ini");
  const std::function<void()> closes[] = {
      [&] { startup_.Raise("关闭软件", ControlEvent::Clicked); },
      [&] { startup_.Raise(WindowModel::kSelf, ControlEvent::Destroying); },
  };
  // Each way of closing starts from values written beforehand, which a fresh Application loads on
  // its first tick.
  for (const auto& close : closes) {
    ASSERT_TRUE(SettingsFile(file).Write("编辑框", "编辑框_测试", "stored"));
    ASSERT_TRUE(SettingsFile(file).Write("选择框", "选择框_测试", "假"));
    Make();
    Tick();
    EXPECT_EQ(startup_.GetText("编辑框_测试", PropertyId::Content), "stored");
    EXPECT_FALSE(startup_.GetBool("选择框_测试", PropertyId::Checked));

    startup_.SetText("编辑框_测试", PropertyId::Content, "typed");
    startup_.SetBool("选择框_测试", PropertyId::Checked, true);
    close();
    EXPECT_EQ(file.Read("编辑框", "编辑框_测试"), "typed");
    // A checked box is stored as 真 and an unchecked one, as written above, as 假.
    EXPECT_EQ(file.Read("选择框", "选择框_测试"), "真");
  }
}

TEST_F(ApplicationTest, MainWindowTaskButtonsStartTheirCollections) {
  // Atomic because each counter is incremented on a task thread.
  std::atomic<int> keyword{0}, extraction{0}, albums{0}, random_words{0};
  collections_ = {.keyword = [&] { ++keyword; },
                  .extraction = [&] { ++extraction; },
                  .albums = [&] { ++albums; },
                  .random_words = [&] { ++random_words; }};
  Make();
  Tick();
  for (const char* button : {"按钮_关键词下载", "按钮_开始提取", "按钮_开始360", "按钮1"})
    EXPECT_TRUE(main_.Raise(button, ControlEvent::Clicked)) << button;
  // Waits for the four task threads before the counts are read.
  runner_.JoinAll();
  EXPECT_EQ(keyword, 1);
  EXPECT_EQ(extraction, 1);
  EXPECT_EQ(albums, 1);
  EXPECT_EQ(random_words, 1);
}

TEST_F(ApplicationTest, StartupWindowButtons) {
  Make();
  Tick();
  startup_.Raise("帮助教程", ControlEvent::Clicked);
  // The help button switches the tab control to its second page.
  EXPECT_EQ(startup_.GetInt("选择夹1", PropertyId::CurrentPage), 1);
  EXPECT_EQ(shell_.ended, 0);
  startup_.Raise("关闭软件", ControlEvent::Clicked);
  EXPECT_EQ(shell_.ended, 1);
}

TEST_F(ApplicationTest, ClosingEitherWindowEndsTheProcess) {
  for (WindowModel* window : {&main_, &startup_}) {
    SCOPED_TRACE(window->design().name);
    // Reset because the fake shell outlives each Make.
    shell_.ended = 0;
    Make();
    Tick();
    window->Raise(WindowModel::kSelf, ControlEvent::Destroying);
    EXPECT_EQ(shell_.ended, 1);
  }
}

// "保存配置" writes what the edit boxes hold to the settings file beside the
// program each time it is clicked, without showing anything.
TEST_F(ApplicationTest, SaveSettingsButtonWritesTheEditBoxesQuietly) {
  Make();
  Tick();
  const SettingsFile file(program_dir() + "/data/setsoft.ini");
  main_.SetText("编辑框_目录", PropertyId::Content, "/pictures/一");
  // The \r\n is stored as ><br>< so that a multi-line box fits on one ini line.
  main_.SetText("编辑框_搜索词", PropertyId::Content, "猫\r\n狗");
  main_.Raise("按钮4", ControlEvent::Clicked);
  EXPECT_EQ(file.Read("编辑框", "编辑框_目录"), "/pictures/一");
  EXPECT_EQ(file.Read("编辑框", "编辑框_搜索词"), "猫><br><狗");

  // A second click replaces the key in place.
  main_.SetText("编辑框_目录", PropertyId::Content, "/pictures/二");
  main_.Raise("按钮4", ControlEvent::Clicked);
  EXPECT_EQ(file.Read("编辑框", "编辑框_目录"), "/pictures/二");

  EXPECT_EQ(windows_.shown, (std::vector<std::string>{"startup", "main"}));
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(shell_.ended, 0);
}

TEST_F(ApplicationTest, SampleLibraryButtonOpensItsAddress) {
  Make();
  Tick();
  main_.Raise("按钮2", ControlEvent::Clicked);
  EXPECT_EQ(shell_.opened, std::vector<std::string>{"http://127.0.0.1:9/library"});
  EXPECT_EQ(shell_.ended, 0);
}

TEST_F(ApplicationTest, TheSequenceAsksTheDisclaimerRegistersTheHookAndStartsTheServices) {
  // Serves the update index, the announcement and the quote that the start-up services fetch.
  test::FileServer mirror;
  mirror.Put("/m/pixora/index.json", "{\"版本\": \"3.8\"}");
  mirror.Put("/m/gonggao.json", "{\"all\": \"notice\", \"ad1url\": \"http://x\"}");
  mirror.Put("/quote", "quote");
  endpoints_.update_mirror1 = mirror.Url("/m/");
  endpoints_.hitokoto = mirror.Url("/quote");
  Make();
  // The fatal error hook is registered by the sequence on the first tick, not by Start.
  EXPECT_EQ(hooks_registered_, 0);
  Tick();
  EXPECT_EQ(hooks_registered_, 1);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].second, "免责声明");
  // Waits for the background fetches so that their results are in the status bar.
  runner_.JoinAll();
  EXPECT_EQ(std::get<std::string>(startup_.Get("状态条1", {PropertyId::PartText, 0})), "版本v3.8");
  EXPECT_EQ(startup_.GetText("图片框_广告", PropertyId::Tag), "http://x");
  // The quote comes last when the announcement was faster; either way one
  // of the two fills the third part.
  const std::string line =
      std::get<std::string>(startup_.Get("状态条1", {PropertyId::PartText, 2}));
  EXPECT_TRUE(line == " quote" || line == "notice") << line;

  // The ad's address, kept in the picture box's Tag, is opened on a press.
  startup_.Raise("图片框_广告", ControlEvent::MousePressed);
  EXPECT_EQ(shell_.opened, std::vector<std::string>{"http://x"});
  // Gives the program path a real file before the shortcut button is clicked.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(program_dir() + "/pixora", "program"));
  startup_.Raise("超级按钮_创建快捷方式", ControlEvent::Clicked);
  // An Exec= line shows that the desktop entry was written into the desktop folder.
  EXPECT_NE(FileSystem::ReadFile(folder_.path() + "/Pixora.desktop").value_or("").find("Exec="),
            std::string::npos);
}

}  // namespace
}  // namespace pixora
