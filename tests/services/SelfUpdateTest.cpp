#include "services/SelfUpdate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "services/StartupControls.h"
#include "task/CurrentTask.h"
#include "tests/support/ModelWatch.h"
#include "tests/support/services_TestRig.h"
#include "text/Digest.h"

namespace pixora {
namespace {

using namespace startup_controls;

constexpr const char* kFailure = "抱歉，自动更新失败，请到官网下载，下载后，把文件复制到当前目录";

TEST(SelfUpdateText, ProgressNumbersHaveAtMostThirteenDigits) {
  const std::tuple<long long, long long, const char*> cases[] = {
      {2048, 2048, "已下载：2kb/2kb\r\n进度：100%"},
      {1536, 3072, "已下载：1.5kb/3kb\r\n进度：50%"},
      {2000, 6000, "已下载：1.953125kb/5.859375kb\r\n进度：33.33333333333%"},
      {0, 1024, "已下载：0kb/1kb\r\n进度：0%"},
  };
  for (const auto& [downloaded, total, text] : cases)
    EXPECT_EQ(SelfUpdate::ProgressText(downloaded, total), text) << downloaded << "/" << total;
}

TEST(SelfUpdateText, OnlyABareFileNameMayNameTheNewProgram) {
  const std::pair<const char*, bool> cases[] = {
      {"pixora-3.9", true}, {"新版.bin", true}, {"", false},          {".", false},
      {"..", false},        {"a/b", false},     {"../pixora", false}, {"a\\b", false},
  };
  for (const auto& [name, bare] : cases) EXPECT_EQ(SelfUpdate::IsBareFileName(name), bare) << name;
}

class SelfUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.startup.SetBool(WindowModel::kSelf, PropertyId::Visible, false);
    rig_.startup.SetBool(kOpenNewButton, PropertyId::Visible, false);
    rig_.startup.SetText(kUpdateLabel, PropertyId::Caption, "at rest");
  }
  // The version file on the chosen mirror (/m/), naming `file_name`.
  void Publish(const std::string& file_name, const std::string& program,
               const std::string& sha256_key = "") {
    rig_.server.Put("/new/" + file_name, program);
    rig_.server.Put("/m/pixora/index.json",
                    "{\"版本\": \"3.9\", \"更新说明\": \"更快\", \"文件名\": \"" + file_name +
                        "\", \"下载地址\": \"" + rig_.server.Url("/new/" + file_name) + "\"" +
                        sha256_key + "}");
  }
  // Runs the check with OK on a fast task clock and waits for the end.
  void AcceptAndWait() {
    rig_.dialogs.SetAnswer(DialogAnswer::Ok);
    {
      CurrentTask::Scope scope({.clock = &fast_});
      update_.UpdateCheck(rig_.server.Url("/m/"));
    }
    ASSERT_TRUE(watch_.WaitUntil([&] {
      return rig_.startup.GetBool(kOpenNewButton, PropertyId::Visible) || Label() == kFailure;
    }));
  }
  std::string Label() const { return rig_.startup.GetText(kUpdateLabel, PropertyId::Caption); }
  std::string NewPath() const { return rig_.program_dir() + "/" + "pixora-3.9"; }

  test::ServicesRig rig_;
  TaskClock fast_{1000};
  test::ModelWatch watch_{rig_.startup};
  SelfUpdate update_{rig_.context};
};

TEST_F(SelfUpdateTest, CancelChangesNothingAndNoVersionFileOffersNothing) {
  update_.UpdateCheck(rig_.server.Url("/m/"));  // no version file yet
  EXPECT_TRUE(rig_.dialogs.shown().empty());
  Publish("pixora-3.9", std::string(2048, 'x'));
  update_.UpdateCheck(rig_.server.Url("/m/"));  // Cancel
  ASSERT_EQ(rig_.dialogs.shown().size(), 1u);
  EXPECT_EQ(rig_.dialogs.shown()[0],
            std::make_pair(std::string("发现新版本：v3.9，更新内容：\r\n更快"),
                           std::string("发现新版本，是否更新")));
  EXPECT_EQ(Label(), "at rest");
  EXPECT_EQ(rig_.startup.GetText(kOpenNewButton, PropertyId::Caption), "打开最新版");
  EXPECT_FALSE(rig_.startup.GetBool(WindowModel::kSelf, PropertyId::Visible));
  EXPECT_EQ(update_.new_program_path(), "");
}

TEST_F(SelfUpdateTest, ACompleteDownloadBecomesTheNewProgramWithButtonAndShortcut) {
  const std::string program(2048, 'p');
  Publish("pixora-3.9", program);
  AcceptAndWait();
  EXPECT_TRUE(rig_.startup.GetBool(WindowModel::kSelf, PropertyId::Visible))
      << "the start-up window comes back to show the progress";
  auto labels = watch_.Texts(kUpdateLabel, PropertyId::Caption);
  labels.erase(labels.begin());  // "at rest", written by SetUp
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels[0], "开始更新");
  EXPECT_NE(std::find(labels.begin(), labels.end(), "已下载：2kb/2kb\r\n进度：100%"), labels.end());
  EXPECT_EQ(labels.back(), "更新结束");
  EXPECT_EQ(rig_.startup.GetText(kOpenNewButton, PropertyId::Caption), "打开：pixora-3.9");
  EXPECT_EQ(update_.new_program_path(), NewPath());
  EXPECT_EQ(FileSystem::ReadFile(NewPath()).value_or(""), program);
  EXPECT_FALSE(FileSystem::Exists(NewPath() + ".part"));
  struct stat info {};
  ASSERT_EQ(::stat(FileSystem::NativePath(NewPath()).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  const std::string entry =
      FileSystem::ReadFile(rig_.desktop_dir() + "Pixora.desktop").value_or("");
  EXPECT_NE(entry.find("Exec=" + FileSystem::NativePath(NewPath())), std::string::npos) << entry;

  update_.OnOpenClicked();
  EXPECT_EQ(rig_.shell.started(), std::vector<std::string>{NewPath()});
  EXPECT_EQ(rig_.closed, 1);
}

TEST_F(SelfUpdateTest, UnusableDownloadsEndWithTheFailureTextAndNoProgram) {
  struct Case {
    const char* what;
    std::string file_name;
    std::string program;
    std::string sha256_key;
  };
  const std::string program(4096, 'q');
  const Case cases[] = {
      {"ten bytes", "pixora-3.9", "0123456789", ""},
      {"digest mismatch", "pixora-3.9", program, ", \"sha256\": \"" + std::string(64, '0') + "\""},
      {"a name leading out of the folder", "../pixora-3.9", program, ""},
      {"an empty name", "", program, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig_.startup.SetText(kUpdateLabel, PropertyId::Caption, "at rest");
    Publish(c.file_name, c.program, c.sha256_key);
    AcceptAndWait();
    EXPECT_EQ(Label(), kFailure);
    EXPECT_FALSE(rig_.startup.GetBool(kOpenNewButton, PropertyId::Visible));
    EXPECT_FALSE(FileSystem::Exists(NewPath()));
    EXPECT_FALSE(FileSystem::Exists(NewPath() + ".part"));
    EXPECT_FALSE(FileSystem::Exists(rig_.program_dir() + "/../pixora-3.9"));
  }
}

TEST_F(SelfUpdateTest, AMatchingDigestPasses) {
  const std::string program(3000, 'r');
  Publish("pixora-3.9", program,
          ", \"sha256\": \"" + Digest::Hex(DigestKind::Sha256, program) + "\"");
  AcceptAndWait();
  EXPECT_EQ(FileSystem::ReadFile(NewPath()).value_or(""), program);
}

TEST_F(SelfUpdateTest, ADownloadThatCannotStartSaysSo) {
  rig_.server.Put("/m/pixora/index.json",
                  "{\"版本\": \"3.9\", \"文件名\": \"pixora-3.9\", \"下载地址\": \"" +
                      test::DownMirror() + "pixora-3.9\"}");
  AcceptAndWait();
  EXPECT_EQ(Label(), kFailure);
  EXPECT_FALSE(FileSystem::Exists(NewPath()));
}

}  // namespace
}  // namespace pixora
