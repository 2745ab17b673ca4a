/*
 * Tests CreateDesktopShortcut, which writes a .desktop entry into a desktop folder for a target
 * program or folder. The tests check the entry's text, its executable bit, and its format through
 * desktop-file-validate. Paths are handed over in GBK and reach the disk through
 * FileSystem::NativePath. Each test gets a desktop folder and a program folder whose name holds a
 * space.
 */
#include "services/DesktopShortcut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

struct PipeCloser {
  void operator()(FILE* pipe) const { pclose(pipe); }
};

// What desktop-file-validate says of the entry; empty when it finds no fault.
std::string ValidatorComplaints(const std::string& gbk_path) {
  const std::string command =
      "desktop-file-validate '" + FileSystem::NativePath(gbk_path) + "' 2>&1; echo \"exit $?\"";
  std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
  if (!pipe) return "cannot run desktop-file-validate";
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output == "exit 0\n" ? "" : output;
}

std::string Entry(const std::string& path) {
  // The <missing> text keeps a missing entry from comparing equal to an empty one.
  return FileSystem::ReadFile(path).value_or("<missing>");
}

class DesktopShortcutTest : public testing::Test {
 protected:
  void SetUp() override {
    desktop_ = root_.path() + "/桌面/";
    program_dir_ = root_.path() + "/程序 目录";
    program_ = program_dir_ + "/pixora";
    ASSERT_TRUE(FileSystem::CreateDirectoryTree(desktop_));
    ASSERT_TRUE(FileSystem::CreateDirectoryTree(program_dir_));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(program_, "#!/bin/sh\n"));
  }
  TempFolder root_;
  std::string desktop_;
  std::string program_dir_;
  std::string program_;
};

TEST_F(DesktopShortcutTest, TheProgramGetsAValidExecutableEntryWithItsFolderAndIcon) {
  ASSERT_TRUE(CreateDesktopShortcut(desktop_, "Pixora", program_));
  const std::string link = desktop_ + "Pixora.desktop";
  const std::string native = FileSystem::NativePath(program_);
  // Exec quotes the program path, Path is the program's folder with a trailing slash, and the icon
  // defaults to pixora.
  EXPECT_EQ(Entry(link), "[Desktop Entry]\nType=Application\nName=Pixora\nExec=\"" + native +
                             "\"\nPath=" + FileSystem::NativePath(program_dir_) +
                             "/\nIcon=pixora\nTerminal=false\n");
  struct stat info {};
  ASSERT_EQ(::stat(FileSystem::NativePath(link).c_str(), &info), 0);
  // The entry itself must be executable by its owner.
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_EQ(ValidatorComplaints(link), "");
}

TEST_F(DesktopShortcutTest, OptionsAndSpecialCharactersGiveAValidEntry) {
  const std::string odd = program_dir_ + "/a \"q\" $x 100%.sh";
  ASSERT_TRUE(FileSystem::WriteFileAtomic(odd, "#!/bin/sh\n"));
  ShortcutOptions options;
  options.arguments = "--fast";
  options.description = "图片\r\n下载";
  options.icon = "/usr/share/icons/x.png";
  ASSERT_TRUE(CreateDesktopShortcut(desktop_, "工具", odd, options));
  const std::string text = Entry(desktop_ + "工具.desktop");
  // Inside the quoted Exec value, a quote or $ gets a backslash that is itself doubled, and % is
  // doubled; the arguments follow outside the quotes.
  EXPECT_NE(text.find("Exec=\"" + FileSystem::NativePath(program_dir_) +
                      "/a \\\\\"q\\\\\" \\\\$x 100%%.sh\" --fast\n"),
            std::string::npos)
      << text;
  // The CR and LF in the description become the escapes \r and \n, which keeps Comment on one
  // line.
  EXPECT_NE(text.find("Comment=\xE5\x9B\xBE\xE7\x89\x87\\r\\n\xE4\xB8\x8B\xE8\xBD\xBD\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Icon=/usr/share/icons/x.png\n"), std::string::npos);
  EXPECT_EQ(ValidatorComplaints(desktop_ + "工具.desktop"), "");
}

TEST_F(DesktopShortcutTest, NamesAndTargets) {
  struct Case {
    const char* what;
    std::string name;
    std::string target;
    bool created;
    std::string link;  // file name on the desktop
    std::string icon;
  };
  // An upper-case .DESKTOP name is kept without a second extension. A path given as the name keeps
  // its last part, with .desktop in place of .bin. A folder target gets the icon folder, and a
  // file with an extension gets its stem as the icon.
  const Case cases[] = {
      {"upper-case extension kept single", "MyTool.DESKTOP", program_, true, "MyTool.DESKTOP",
       "pixora"},
      {"a path as name keeps its last part", "/x/y/Tool.bin", program_, true, "Tool.desktop",
       "pixora"},
      {"a folder target gets the folder icon", "Pics", program_dir_, true, "Pics.desktop",
       "folder"},
      {"a target with an extension shows its own icon", "App", program_dir_ + "/run.sh", true,
       "App.desktop", "run"},
      {"a target without a separator", "Bare", "pixora", false, "Bare.desktop", ""},
      {"an empty target", "Empty", "", false, "Empty.desktop", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = desktop_ + c.link;
    // An old entry is placed first, so the failing cases show it is deleted even when no new entry
    // is made.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(link, "old entry"));
    EXPECT_EQ(CreateDesktopShortcut(desktop_, c.name, c.target), c.created);
    if (c.created) {
      EXPECT_NE(Entry(link).find("\nIcon=" + c.icon + "\n"), std::string::npos) << Entry(link);
    } else {
      EXPECT_FALSE(FileSystem::Exists(link)) << "an existing entry is deleted first";
    }
  }
}

TEST_F(DesktopShortcutTest, TwiceLeavesOneEntryAndNoDesktopMeansNone) {
  ASSERT_TRUE(CreateDesktopShortcut(desktop_, "Pixora", program_));
  ASSERT_TRUE(CreateDesktopShortcut(desktop_, "Pixora", program_));
  // The second call replaces the entry, leaving only that one file on the desktop.
  EXPECT_EQ(FileSystem::ListDirectory(desktop_), std::vector<std::string>{"Pixora.desktop"});
  EXPECT_FALSE(CreateDesktopShortcut("", "Pixora", program_));
}

}  // namespace
}  // namespace pixora
