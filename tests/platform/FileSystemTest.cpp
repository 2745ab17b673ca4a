/*
 * Tests FileSystem, MappedFile and FileResult in a fresh temporary folder. SetUp fills it with a
 * folder 目录, a file 文件 holding abc, and an empty file 空. Errors come back as errno values inside
 * FileResult or FileValue. Each test compares the folder's listing afterwards, which shows that
 * failed writes leave nothing behind. One test forks a child under a file-size limit to make a
 * write fail midway.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/HiddenAttribute.h"
#include "platform/MappedFile.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // These three entries are the starting listing that every Entries comparison builds on.
    ASSERT_TRUE(FileSystem::CreateDirectory(Path("目录")));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("文件"), "abc"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("空"), ""));
  }
  std::string Path(const std::string& name) const { return temp_.path() + "/" + name; }
  // The folder's entries, and the names expected there, in one order.
  std::vector<std::string> Entries() const {
    // A folder that cannot be listed gives an empty list instead of failing the test here.
    return Sorted(FileSystem::ListDirectory(temp_.path()).value_or(std::vector<std::string>()));
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder temp_;
};

TEST_F(FileSystemTest, FailuresCarryTheErrnoOfTheCallThatFailed) {
  struct Case {
    std::string name;
    std::function<int()> error;  // 0 for success
    int expected;
  };
  // Cases run in order, and some of them change the folder: 新 and 树 are made here, so the final
  // listing includes them. An empty path fails like a missing file, with ENOENT.
  const Case cases[] = {
      {"read missing", [&] { return FileSystem::ReadFile(Path("无")).error(); }, ENOENT},
      {"read empty path", [&] { return FileSystem::ReadFile("").error(); }, ENOENT},
      {"read folder", [&] { return FileSystem::ReadFile(Path("目录")).error(); }, EISDIR},
      {"read below a file", [&] { return FileSystem::ReadFile(Path("文件/x")).error(); }, ENOTDIR},
      {"read file", [&] { return FileSystem::ReadFile(Path("文件")).error(); }, 0},
      {"size missing", [&] { return FileSystem::FileSize(Path("无")).error(); }, ENOENT},
      {"size folder", [&] { return FileSystem::FileSize(Path("目录")).error(); }, EISDIR},
      {"size file", [&] { return FileSystem::FileSize(Path("文件")).error(); }, 0},
      {"folder exists", [&] { return FileSystem::CreateDirectory(Path("目录")).error(); }, EEXIST},
      {"folder without parent", [&] { return FileSystem::CreateDirectory(Path("无/新")).error(); },
       ENOENT},
      {"folder made", [&] { return FileSystem::CreateDirectory(Path("新")).error(); }, 0},
      {"tree through a file",
       [&] { return FileSystem::CreateDirectoryTree(Path("文件/a/b")).error(); }, ENOTDIR},
      {"tree onto a file", [&] { return FileSystem::CreateDirectoryTree(Path("文件")).error(); },
       ENOTDIR},
      {"tree made", [&] { return FileSystem::CreateDirectoryTree(Path("树/a/b/")).error(); }, 0},
      {"tree there", [&] { return FileSystem::CreateDirectoryTree(Path("目录")).error(); }, 0},
      {"write without folder",
       [&] { return FileSystem::WriteFileAtomic(Path("无/1.jpg"), "x").error(); }, ENOENT},
      {"write over a folder",
       [&] { return FileSystem::WriteFileAtomic(Path("目录"), "x").error(); }, EISDIR},
      {"write empty path", [&] { return FileSystem::WriteFileAtomic("", "x").error(); }, ENOENT},
      {"remove missing", [&] { return FileSystem::RemoveFile(Path("无")).error(); }, ENOENT},
      {"list missing", [&] { return FileSystem::ListDirectory(Path("无")).error(); }, ENOENT},
      {"list a file", [&] { return FileSystem::ListDirectory(Path("文件")).error(); }, ENOTDIR},
      {"map missing", [&] { return MappedFile::Open(Path("无")).error(); }, ENOENT},
      {"map folder", [&] { return MappedFile::Open(Path("目录")).error(); }, EISDIR},
      {"map empty file", [&] { return MappedFile::Open(Path("空")).error(); }, 0},
      {"hide missing", [&] { return SetHiddenAttribute(Path("无")).error(); }, ENOENT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error(), c.expected) << c.name;
  EXPECT_EQ(Entries(), Sorted({"文件", "新", "树", "目录", "空"}))
      << "failed writes leave no temporary files";
}

TEST_F(FileSystemTest, ValuesComeBackWholeUnderGbkNames) {
  // The bytes hold a zero, a CR LF pair and high bytes, and they must survive a write, a read and
  // a mapping unchanged.
  const std::string bytes("\xFF\xD8\0\r\n\xFF", 6);
  ASSERT_TRUE(FileSystem::WriteFileAtomic(Path("猫.jpg"), bytes));
  EXPECT_EQ(FileSystem::ReadFile(Path("猫.jpg")), bytes);
  EXPECT_EQ(FileSystem::FileSize(Path("猫.jpg")), 6u);
  const FileValue<MappedFile> mapped = MappedFile::Open(Path("猫.jpg"));
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->bytes(), bytes);
  // An empty file maps to an empty view, not to a failure.
  EXPECT_EQ(MappedFile::Open(Path("空"))->bytes(), "");
  EXPECT_EQ(Entries(), Sorted({"文件", "猫.jpg", "目录", "空"}));
  ASSERT_TRUE(FileSystem::RemoveFile(Path("猫.jpg")));
  EXPECT_FALSE(FileSystem::Exists(Path("猫.jpg")));
}

TEST_F(FileSystemTest, MappingMovesWithItsOwner) {
  FileValue<MappedFile> opened = MappedFile::Open(Path("文件"));
  ASSERT_TRUE(opened);
  // The move takes the mapping, and the moved-from object is left reading as no bytes.
  MappedFile moved = std::move(*opened);
  EXPECT_EQ(opened->bytes(), "");
  EXPECT_EQ(moved.bytes(), "abc");
  // Move assignment replaces the held mapping with the empty file's.
  moved = *MappedFile::Open(Path("空"));
  EXPECT_EQ(moved.bytes(), "");
}

TEST_F(FileSystemTest, WriteThatFailsMidwayKeepsTheOldFileAndSaysWhy) {
  // The child process sees a disk that fills up after 1000 bytes.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past this 1000-byte limit fails with EFBIG instead of ending
    // the child.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // _exit leaves the child without running the test framework's exit handling, so only the
    // parent reports results.
    const FileResult written = FileSystem::WriteFileAtomic(Path("文件"), std::string(5000, 'w'));
    ::_exit(written ? 1 : written.error() == EFBIG ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: lost the errno of the write";
  // The old contents survive and no temporary file remains, so the failed atomic write replaced
  // nothing.
  EXPECT_EQ(FileSystem::ReadFile(Path("文件")), "abc");
  EXPECT_EQ(Entries(), Sorted({"文件", "目录", "空"}));
}

TEST(FileResult, FailureNeverReadsAsSuccess) {
  EXPECT_TRUE(FileResult().ok());
  EXPECT_EQ(FileResult().ErrorText(), "");
  // Failure(0) would otherwise read as success, so it is stored as EIO.
  EXPECT_EQ(FileResult::Failure(0).error(), EIO);
  EXPECT_EQ(FileResult::Failure(ENOENT).ErrorText(), "No such file or directory");
  errno = ENOSPC;
  EXPECT_EQ(FileResult::FromErrno().error(), ENOSPC);
  const FileValue<int> failed = FileResult::Failure(ENOENT);
  EXPECT_FALSE(failed == 0) << "a failure equals no value";
  EXPECT_EQ(failed.value_or(7), 7);
  EXPECT_EQ(failed.result().error(), ENOENT);
  // A held zero is a value, not a failure, and it compares equal to 0.
  const FileValue<int> value = 0;
  EXPECT_TRUE(value == 0);
  EXPECT_TRUE(value.result().ok());
}

}  // namespace
}  // namespace pixora
