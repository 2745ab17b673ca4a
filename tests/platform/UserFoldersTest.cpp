/*
 * Tests UserFolders::Path, which finds a user folder under a home given by an XdgEnvironment value
 * instead of the process environment. It returns the path in GBK with a trailing slash, or empty.
 * Each test gets its own home under the temporary folder, with a .config subfolder. The
 * user-dirs.dirs file wins, then the environment's folder, then the default under home. A folder
 * that does not exist is not found unless MayBeMissing is passed.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ProgramDirectory.h"
#include "text/CodePage.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// Names on disk are UTF-8; narrow literals are GBK.
std::string U8(const char8_t* text) {
  // The UTF-8 bytes are passed on unchanged, for building names on disk.
  return reinterpret_cast<const char*>(text);
}

class UserFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps each test's home apart within one process.
    root_ =
        fs::temp_directory_path() / ("pixora-xdg-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / ".config");
    env_.home = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }
  void WriteUserDirs(const std::string& text) {
    std::ofstream(root_ / ".config" / "user-dirs.dirs") << text;
  }
  std::string Utf8(UserFolder folder) {
    return CodePage::GbkToUtf8(UserFolders::Path(folder, env_));
  }

  fs::path root_;
  XdgEnvironment env_;
};

TEST_F(UserFoldersTest, DefaultsUnderHomeWhenTheyExist) {
  EXPECT_EQ(Utf8(UserFolder::Documents), "");  // not there yet: not found
  fs::create_directories(root_ / "Documents");
  fs::create_directories(root_ / "Desktop");
  EXPECT_EQ(Utf8(UserFolder::Documents), root_.string() + "/Documents/");
  EXPECT_EQ(Utf8(UserFolder::Desktop), root_.string() + "/Desktop/");
  // AppData defaults to .config, which SetUp made.
  EXPECT_EQ(Utf8(UserFolder::AppData), root_.string() + "/.config/");
}

TEST_F(UserFoldersTest, AFolderThatMayBeMissingIsStillNamed) {
  env_.config_home = (root_ / "later").string();
  // config_home names a folder that was never made, so the default check finds nothing, while
  // MayBeMissing still returns the path.
  EXPECT_EQ(Utf8(UserFolder::AppData), "");
  EXPECT_EQ(
      CodePage::GbkToUtf8(UserFolders::Path(UserFolder::AppData, env_, FolderCheck::MayBeMissing)),
      root_.string() + "/later/");
}

TEST_F(UserFoldersTest, UserDirsFileWinsOverEnvironmentAndDefaults) {
  fs::create_directories(root_ / U8(u8"文档"));
  fs::create_directories(root_ / "elsewhere");
  fs::create_directories(root_ / "Desktop");
  // The first Desktop line names a missing folder and the second an existing one; the expected
  // result is the existing elsewhere folder.
  WriteUserDirs(
      "# written by xdg-user-dirs-update\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/" +
      U8(u8"文档") +
      "\"\n"
      "XDG_DESKTOP_DIR=\"$HOME/missing\"\n"
      "XDG_DESKTOP_DIR=\"" +
      (root_ / "elsewhere").string() + "\"\n");
  // The environment points Documents at Desktop, yet the file's entry is what comes back.
  env_.documents_dir = (root_ / "Desktop").string();
  EXPECT_EQ(Utf8(UserFolder::Documents), root_.string() + "/" + U8(u8"文档") + "/");
  EXPECT_EQ(Utf8(UserFolder::Desktop), root_.string() + "/elsewhere/");
  // The GBK form is what the program handles.
  EXPECT_EQ(UserFolders::Path(UserFolder::Documents, env_),
            CodePage::Utf8ToGbk(root_.string()) + "/文档/");
}

TEST_F(UserFoldersTest, EnvironmentUsedWhenTheFileHasNoEntry) {
  fs::create_directories(root_ / "docs");
  env_.documents_dir = (root_ / "docs").string();
  env_.config_home = (root_ / "cfg").string();  // no such folder: no user-dirs.dirs
  EXPECT_EQ(Utf8(UserFolder::Documents), root_.string() + "/docs/");
  EXPECT_EQ(Utf8(UserFolder::AppData), "");
}

TEST_F(UserFoldersTest, NoHomeFindsNothing) {
  // Without a home, neither the defaults nor the user-dirs file can be found.
  env_ = {};
  EXPECT_EQ(Utf8(UserFolder::Documents), "");
  EXPECT_EQ(Utf8(UserFolder::AppData), "");
}

TEST(ProgramDirectory, IsTheFolderOfTheTestExecutable) {
  std::string dir = CodePage::GbkToUtf8(ProgramDirectory());
  ASSERT_FALSE(dir.empty());
  // Unlike the UserFolders paths, this one has no trailing slash.
  EXPECT_NE(dir.back(), '/');
  EXPECT_TRUE(fs::exists(fs::path(dir) / "test_platform"));
}

}  // namespace
}  // namespace pixora
