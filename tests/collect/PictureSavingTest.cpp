/*
 * Tests the saving helpers directly. SavePicture replaces a file's whole content without leaving
 * temporary files beside it. CreateFolder creates one level, while CreateFolderTree creates every
 * level except for very short paths. ShowPreview reads the preview box each time it is called.
 */
#include "collect/PictureSaving.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/support/collect_TestRig.h"
#include "text/CodePage.h"
#include "ui/MainWindowDesign.h"

namespace pixora {
namespace {

using testing::CollectRig;
using Names = std::vector<std::string>;

TEST(SavePicture, ReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
  TempFolder temp{TempFolderName::Ascii};
  const std::string file = temp.path() + "/猫1.jpg";
  // A shorter save after a longer one must leave only the new bytes. Empty content leaves a file
  // of length 0.
  ASSERT_TRUE(SavePicture(file, std::string(5000, 'o')));
  ASSERT_TRUE(SavePicture(file, "new"));
  EXPECT_EQ(CollectRig::ReadAll(file), "new");
  ASSERT_TRUE(SavePicture(file, ""));
  EXPECT_EQ(FileSystem::FileSize(file), 0u);
  EXPECT_EQ(CollectRig::Entries(temp.path()), Names{"猫1.jpg"});
  // Stored under the UTF-8 form of the name.
  EXPECT_TRUE(std::filesystem::exists(temp.path() + "/" + CodePage::GbkToUtf8("猫1.jpg")));
}

TEST(SavePicture, FailsWithoutTouchingAnything) {
  TempFolder temp{TempFolderName::Ascii};
  // An empty path and a missing parent folder both fail, and nothing is created.
  EXPECT_FALSE(SavePicture("", "x"));
  EXPECT_FALSE(SavePicture(temp.path() + "/absent/1.jpg", "x"));
  EXPECT_TRUE(CollectRig::Entries(temp.path()).empty());
}

TEST(Folders, OneLevelOrTheWholeTree) {
  TempFolder temp{TempFolderName::Ascii};
  // CreateFolder fails when the parent is missing or the folder already exists. CreateFolderTree
  // accepts a trailing "/" and succeeds when the tree is already there.
  EXPECT_FALSE(CreateFolder(temp.path() + "/pics/猫"));  // parent missing
  EXPECT_TRUE(CreateFolder(temp.path() + "/pics"));
  EXPECT_FALSE(CreateFolder(temp.path() + "/pics"));  // exists
  EXPECT_TRUE(CreateFolderTree(temp.path() + "/a/b/c/"));
  EXPECT_TRUE(FileSystem::IsDirectory(temp.path() + "/a/b/c"));
  EXPECT_TRUE(CreateFolderTree(temp.path() + "/a/b/c"));  // already there
}

// A save folder of fewer than four characters can only name a root or a
// drive: nothing is created for it, here relative to the current folder.
TEST(Folders, VeryShortPathsAreLeftAlone) {
  TempFolder temp{TempFolderName::Ascii};
  const std::string before = std::filesystem::current_path().string();
  // Relative paths now resolve inside the temp folder. "猫/狗" has three characters, "猫猫/狗" four.
  std::filesystem::current_path(FileSystem::NativePath(temp.path()));
  const bool created = static_cast<bool>(CreateFolderTree("猫/狗"));
  const bool longer = static_cast<bool>(CreateFolderTree("猫猫/狗"));
  // The previous current folder is restored before any check, so later tests run where they
  // started.
  std::filesystem::current_path(before);
  EXPECT_FALSE(created);
  EXPECT_TRUE(longer);
  EXPECT_EQ(CollectRig::Entries(temp.path()), Names{"猫猫"});
}

TEST(ShowPreview, FollowsTheSwitchAtTheMomentOfTheCall) {
  WindowModel main(MainWindowDesign());
  ShowPreview(main, "first");
  // The preview box is ticked by the design, so the first call shows its bytes. After the box is
  // unticked, the picture is left as it was.
  EXPECT_EQ(main.GetText("图片框1", PropertyId::Picture), "first");  // ticked by design
  main.SetBool("选择框_预览图片", PropertyId::Checked, false);
  ShowPreview(main, "second");
  EXPECT_EQ(main.GetText("图片框1", PropertyId::Picture), "first");
}

}  // namespace
}  // namespace pixora
