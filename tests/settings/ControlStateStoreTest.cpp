/*
 * Checks ControlStateStore, which saves and restores a window's edit box contents and check box
 * states in a settings file, under one section per control kind. Each save or restore takes a path
 * by reference. An empty path is replaced with the default under the program folder's data folder,
 * and that folder is created on the way. The counts returned are the numbers of controls of that
 * kind in the design, whether or not a value was stored. Other sections and keys in the file
 * survive a save.
 */
#include "settings/ControlStateStore.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "settings/SettingsFile.h"
#include "tests/support/TempFolder.h"
#include "ui/MainWindowDesign.h"

namespace pixora {
namespace {

// Two edit boxes (one hidden and disabled), a label and four check boxes.
WindowDesign SmallWindow() {
  WindowDesign design;
  design.name = "small";
  // The label belongs to neither kind, so the counts are two edit boxes and four check boxes.
  design.controls = {
      {.name = "编辑框_一", .kind = ControlKind::EditBox, .caption = "design one"},
      {.name = "标签1", .kind = ControlKind::Label, .caption = "not saved"},
      {.name = "编辑框_二",
       .kind = ControlKind::EditBox,
       .caption = "design two",
       .visible = false,
       .enabled = false},
      {.name = "选择框_甲", .kind = ControlKind::CheckBox, .checked = true},
      {.name = "选择框_乙", .kind = ControlKind::CheckBox, .checked = false},
      {.name = "选择框_丙", .kind = ControlKind::CheckBox, .checked = false},
      {.name = "选择框_丁", .kind = ControlKind::CheckBox, .checked = true},
  };
  return design;
}

TEST(ControlStateStore, EditBoxContentSurvivesARestart) {
  struct {
    const char* what;
    std::string typed, stored, restored;
  } const cases[] = {
      {"two lines", "a\r\nb", "a><br><b", "a\r\nb"},
      {"double quotes", "say \"hi\"", "say #引号hi#引号", "say \"hi\""},
      {"quotes around the whole text", "\"q\"", "#引号q#引号", "\"q\""},
      {"typed line-break marker", "x><br><y", "x><br><y", "x\r\ny"},
      {"typed quote marker", "#引号", "#引号", "\""},
      {"lone line feed still a line break", "a\nb", "a><br><b", "a\r\nb"},
      {"lone carriage return still a line break", "a\rb", "a><br><b", "a\r\nb"},
      {"nothing after a NUL", std::string("a\0b", 3), "a", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const ControlStateStore store(folder.path());
    std::string path;
    WindowModel before(SmallWindow());
    before.SetText("编辑框_一", PropertyId::Content, c.typed);
    // Both edit boxes count, including the hidden and disabled one, whose design text is saved.
    EXPECT_EQ(store.SaveEditBoxState(before, path), 2);
    EXPECT_EQ(SettingsFile(path).Read("编辑框", "编辑框_一"), c.stored);
    EXPECT_EQ(SettingsFile(path).Read("编辑框", "编辑框_二"), "design two") << "hidden box saved";

    WindowModel after(SmallWindow());
    // Restore overwrites this changed content with the stored design text.
    after.SetText("编辑框_二", PropertyId::Content, "changed");
    EXPECT_EQ(store.RestoreEditBoxState(after, path), 2);
    EXPECT_EQ(after.GetText("编辑框_一", PropertyId::Content), c.restored);
    EXPECT_EQ(after.GetText("编辑框_二", PropertyId::Content), "design two");
  }
}

// An empty stored value leaves the box with its design content, 300 for the keyword count box,
// while multi-line text comes back whole.
TEST(ControlStateStore, EmptiedBoxShowsItsDesignContentAgain) {
  TempFolder folder;
  const ControlStateStore store(folder.path());
  std::string path;
  WindowModel before(MainWindowDesign());
  before.SetText("编辑框_关键词个数", PropertyId::Content, "");
  before.SetText("编辑框_搜索词", PropertyId::Content, "猫\r\n狗");
  store.SaveEditBoxState(before, path);

  WindowModel after(MainWindowDesign());
  store.RestoreEditBoxState(after, path);
  EXPECT_EQ(after.GetText("编辑框_关键词个数", PropertyId::Content), "300");
  EXPECT_EQ(after.GetText("编辑框_搜索词", PropertyId::Content), "猫\r\n狗");
}

// Only the stored word 假 unchecks a box; 0 and any other non-empty value check it, and empty or
// missing keys leave the design state. Save then writes 假 or 真.
TEST(ControlStateStore, OnlyFalseUnchecksACheckBox) {
  TempFolder folder;
  const ControlStateStore store(folder.path());
  std::string path = folder.path() + "/startup.ini";
  SettingsFile file(path);
  ASSERT_TRUE(file.Write("选择框", {{"选择框_甲", "假"}, {"选择框_乙", "0"}, {"选择框_丙", ""}}));

  WindowModel window(SmallWindow());
  EXPECT_EQ(store.RestoreCheckBoxState(window, path), 4);
  EXPECT_FALSE(window.GetBool("选择框_甲", PropertyId::Checked));
  EXPECT_TRUE(window.GetBool("选择框_乙", PropertyId::Checked)) << "\"0\" restores as checked";
  EXPECT_FALSE(window.GetBool("选择框_丙", PropertyId::Checked)) << "empty value skipped";
  EXPECT_TRUE(window.GetBool("选择框_丁", PropertyId::Checked)) << "missing value skipped";

  EXPECT_EQ(store.SaveCheckBoxState(window, path), 4);
  EXPECT_EQ(file.Read("选择框", "选择框_甲"), "假");
  EXPECT_EQ(file.Read("选择框", "选择框_乙"), "真");
  EXPECT_EQ(path, folder.path() + "/startup.ini") << "a given path is used as it is";
}

// An empty path becomes program_dir plus /data/setsoft.ini, and a trailing slash on program_dir
// gives the same path; restore creates the data folder along with any missing parents.
TEST(ControlStateStore, EmptyPathTakesTheDefaultAndCreatesTheDataFolder) {
  TempFolder folder;
  const std::string program_dir = folder.path() + "/装/程序";  // parents missing too
  const ControlStateStore store(program_dir);
  const std::string expected = program_dir + "/data/setsoft.ini";
  EXPECT_EQ(ControlStateStore(program_dir + "/").DefaultSettingsPath(), expected);

  std::string path;
  WindowModel window(SmallWindow());
  EXPECT_EQ(store.RestoreEditBoxState(window, path), 2);
  EXPECT_EQ(path, expected);
  EXPECT_TRUE(ControlStateStore::DirectoryExists(program_dir + "/data"));
  EXPECT_EQ(window.GetText("编辑框_一", PropertyId::Content), "design one") << "nothing stored";

  // A folder that cannot be made still yields the path; the save then does nothing.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(folder.path() + "/file", "x"));
  // A regular file stands where a folder is needed, so the data folder cannot be made; save still
  // counts two boxes and reports the path, but writes nothing.
  const ControlStateStore blocked(folder.path() + "/file/程序");
  std::string blocked_path;
  EXPECT_EQ(blocked.SaveEditBoxState(window, blocked_path), 2);
  EXPECT_EQ(blocked_path, folder.path() + "/file/程序/data/setsoft.ini");
  EXPECT_FALSE(FileSystem::Exists(blocked_path));
}

// A save rewrites only its own section: other sections and unknown keys keep their place, an
// existing key is updated in place, a new key is added at the end of its section, and lines end in
// CRLF.
TEST(ControlStateStore, SaveKeepsOtherSectionsAndKeys) {
  TempFolder folder;
  const ControlStateStore store(folder.path() + "/");
  std::string path = store.DefaultSettingsPath();
  ASSERT_TRUE(ControlStateStore::EnsureDirectory(folder.path() + "/data"));
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path,
                                          "[其他]\r\nx=1\r\n[编辑框]\r\n编辑框_旧=keep\r\n编辑框_"
                                          "一=old\r\n[选择框]\r\n选择框_甲=假\r\n"));
  WindowModel window(SmallWindow());
  window.SetText("编辑框_一", PropertyId::Content, "new");
  store.SaveEditBoxState(window, path);
  EXPECT_EQ(FileSystem::ReadFile(path).value_or(""),
            "[其他]\r\nx=1\r\n[编辑框]\r\n编辑框_旧=keep\r\n编辑框_一=new\r\n编辑框_二=design "
            "two\r\n[选择框]\r\n选择框_甲=假\r\n");
}

}  // namespace
}  // namespace pixora
