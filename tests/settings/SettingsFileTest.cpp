/*
 * Tests SettingsFile, which reads and writes key=value entries by section in an ini file. A write
 * edits the text in place and keeps the other lines, the line-break style and the stored spelling
 * of keys. It replaces the file only when the content changes, and refuses with EINVAL anything
 * one line cannot hold. Reads follow the Windows reader: names are matched without regard to case,
 * values are trimmed and unquoted, GBK trail bytes are respected, and results are cut at a fixed
 * buffer. A failure reports the errno of the step that failed and leaves the existing file as it
 * was.
 */
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"
#include "tests/support/SocketFile.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

// "<missing>" tells an absent file apart from an empty one in the comparisons.
std::string ReadText(const std::string& path) {
  return FileSystem::ReadFile(path).value_or("<missing>");
}

// An empty `before` means the case starts without any file, so an existing empty file is not one
// of the cases.
struct WriteCase {
  const char* what;
  std::string before;  // empty: no file
  std::string section, key, value;
  std::string after;
};

TEST(SettingsFile, WriteReplacesInPlaceAndKeepsEverythingElse) {
  const WriteCase cases[] = {
      {"new file", "", "编辑框", "编辑框_目录", "/home/猫", "[编辑框]\r\n编辑框_目录=/home/猫\r\n"},
      {"key replaced in place, matched without regard to case, stored spelling kept",
       "; top\r\n[Other]\r\nA=1\r\n\r\n[编辑框]\r\nEdit_X = old\r\ny=2\r\n\r\n[Last]\r\nz=3\r\n",
       "编辑框", "edit_x", "new",
       "; top\r\n[Other]\r\nA=1\r\n\r\n[编辑框]\r\nEdit_X=new\r\ny=2\r\n\r\n[Last]\r\nz=3\r\n"},
      {"new key after the section's last entry", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "c", "3",
       "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n"},
      {"section matched without regard to case", "[settings]\r\n", "SETTINGS", "k", "v",
       "[settings]\r\nk=v\r\n"},
      {"new section after a last line without break", "[S]\r\na=1", "T", "b", "2",
       "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
      {"file with LF breaks keeps them", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
      {"key found in a repeated section", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n", "S", "b", "9",
       "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=9\r\n"},
      {"empty value", "[S]\r\na=1\r\n", "S", "a", "", "[S]\r\na=\r\n"},
      {"new key goes to the first of repeated sections", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n", "S",
       "c", "3", "[S]\r\na=1\r\nc=3\r\n[T]\r\n[s]\r\nb=2\r\n"},
  };
  // Each case gets a fresh folder, so no file carries over from the previous case.
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    SettingsFile file(folder.path() + "/setsoft.ini");
    if (!c.before.empty()) {
      ASSERT_TRUE(FileSystem::WriteFileAtomic(file.path(), c.before));
    }
    // Write returns a FileResult that tests true on success. The repeated-section cases show that
    // an existing key is found in the later [s] copy, while a new key goes to the first [S].
    EXPECT_TRUE(file.Write(c.section, c.key, c.value));
    EXPECT_EQ(ReadText(file.path()), c.after);
  }
}

TEST(SettingsFile, WritesSeveralKeysAtOnce) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  // An empty list returns success but writes nothing, so no file appears.
  EXPECT_TRUE(file.Write("S", {}));
  EXPECT_FALSE(FileSystem::Exists(file.path())) << "nothing to write creates no file";
  // The later "A" matches "a" without regard to case and overwrites it. The result is a=3, under
  // the spelling stored first.
  EXPECT_TRUE(file.Write("S", {{"a", "1"}, {"b", "2"}, {"A", "3"}}));
  EXPECT_EQ(ReadText(file.path()), "[S]\r\na=3\r\nb=2\r\n");
}

TEST(SettingsFile, ReadFindsValuesAsTheWindowsReaderDoes) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  EXPECT_EQ(file.Read("编辑框", "key_a", "fb"), "fb") << "missing file";
  ASSERT_TRUE(FileSystem::WriteFileAtomic(file.path(),
                                          "\xEF\xBB\xBF[Top]\r\n"
                                          "first=after a byte order mark\r\n"
                                          "[编辑框]\r\n"
                                          "  Key_A  =  padded value  \r\n"
                                          "quoted=\"in quotes\"\r\n"
                                          "single='x'\r\n"
                                          "half=\"open\r\n"
                                          "empty=\r\n"
                                          ";key_b=commented out\r\n"
                                          "[选择框]\n"
                                          "key_a=真\n"
                                          "[\x81\x41]\n"
                                          "k=trail byte A\n"
                                          "[\x81\x5D]\n"
                                          "k=trail byte ]\n"));
  struct {
    std::string section, key, expected;
  } const cases[] = {
      {"编辑框", "key_a", "padded value"},
      {"编辑框", "KEY_A", "padded value"},
      {"编辑框", "quoted", "in quotes"},
      {"编辑框", "single", "x"},
      {"编辑框", "half", "\"open"},
      {"编辑框", "empty", ""},
      {"编辑框", "key_b", "fb"},
      {"编辑框", ";key_b", "fb"},  // a comment is no key
      {"编辑框", "first", "fb"},
      {"选择框", "key_a", "真"},
      {"top", "first", "after a byte order mark"},
      {"缺少", "key_a", "fb"},
      {"\x81\x41", "k", "trail byte A"},
      // A trail byte that looks like a capital letter is part of a different
      // character, not a letter to fold.
      {"\x81\x61", "k", "fb"},
      // A trail byte "]" does not close the section name.
      {"\x81\x5D", "k", "trail byte ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section + "/" + c.key);
    // The third argument is the fallback returned when the section or key is not found. "half"
    // keeps its lone quote, "first" sits in [Top] and not in 编辑框, and the "\x81\x61" section
    // misses because its trail byte is not case-folded to match "\x81\x41".
    EXPECT_EQ(file.Read(c.section, c.key, "fb"), c.expected);
  }
}

// Read returns at most 10239 bytes. 10237 bytes plus a two-byte character fits exactly. 10238 plus
// the same character would need 10240 bytes, and cutting at 10239 would split the character, so it
// comes back with 10238.
TEST(SettingsFile, LongValueComesBackCutToTheBuffer) {
  struct {
    std::string stored;
    std::size_t expected_size;
  } const cases[] = {
      {std::string(10239, 'a'), 10239},
      {std::string(10240, 'a') + "bcd", 10239},
      {std::string(10237, 'a') + "猫", 10239},
      {std::string(10238, 'a') + "猫", 10238},  // never half a character
  };
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  for (const auto& c : cases) {
    ASSERT_TRUE(file.Write("编辑框", "编辑框_搜索词", c.stored));
    EXPECT_EQ(file.Read("编辑框", "编辑框_搜索词"), c.stored.substr(0, c.expected_size));
  }
}

// Each refused case would read back differently once written: a line break, an '=' in the key, a
// ']' in the section, an empty name, or a key starting with a space, '[' or ';'.
TEST(SettingsFile, RefusesWhatOneLineCannotHoldAndKeepsTheFile) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  ASSERT_TRUE(file.Write("S", "a", "1"));
  struct {
    std::string section, key, value;
  } const cases[] = {
      {"S", "a", "x\r\n[S]\r\na=injected"},
      {"S", "a", "x\ny"},
      {"S", "a=b", "1"},
      {"S]", "a", "1"},
      {"S", "", "1"},
      {"", "a", "1"},
      {"S", " a", "1"},
      {"S", "[a", "1"},
      {"S", ";a", "1"},
  };
  for (const auto& c : cases) {
    // A refused write must fail with EINVAL and leave the file byte for byte as it was.
    const FileResult written = file.Write(c.section, c.key, c.value);
    EXPECT_FALSE(written) << c.section << "/" << c.key;
    EXPECT_EQ(written.error(), EINVAL) << c.section << "/" << c.key;
    EXPECT_EQ(ReadText(file.path()), "[S]\r\na=1\r\n");
  }
}

TEST(SettingsFile, UnchangedValuesLeaveTheFileAlone) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  ASSERT_TRUE(file.Write("S", {{"a", "1"}, {"b", "2"}}));
  struct stat before {};
  ASSERT_EQ(::stat(FileSystem::NativePath(file.path()).c_str(), &before), 0);
  // "A" matches "a" and both values are equal, so nothing is written. An unchanged inode shows the
  // file was not replaced by a new one.
  EXPECT_TRUE(file.Write("S", {{"A", "1"}, {"b", "2"}}));
  struct stat after {};
  ASSERT_EQ(::stat(FileSystem::NativePath(file.path()).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced by an equal one";
}

TEST(SettingsFile, WriteFailsWithoutHarmWhenTheFileCannotBeUsed) {
  TempFolder folder;
  SettingsFile in_missing_folder(folder.path() + "/data/setsoft.ini");
  // Write does not create the missing data folder. It fails with ENOENT, and the folder still does
  // not exist afterwards.
  const FileResult missing = in_missing_folder.Write("S", "a", "1");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(FileSystem::Exists(folder.path() + "/data"));

  // A path that cannot be read is not replaced by a file lacking its content.
  SettingsFile unreadable(folder.path() + "/folder.ini");
  ASSERT_TRUE(FileSystem::CreateDirectory(unreadable.path()));
  const FileResult unread = unreadable.Write("S", "a", "1");
  EXPECT_FALSE(unread);
  // Reading a directory fails with EISDIR, and Write must report that errno, not the errno of a
  // later step.
  EXPECT_EQ(unread.error(), EISDIR) << "the read's errno, not a later step's";

  // Also when the file could be replaced: here a socket, which no one can read.
  SettingsFile socket_file(folder.path() + "/socket.ini");
  const SocketFile socket(socket_file.path());
  ASSERT_TRUE(socket.ok());
  const FileResult refused = socket_file.Write("S", "a", "1");
  // Opening a socket for reading fails with ENXIO. The socket must stay in place, and so must the
  // directory from the case before.
  EXPECT_EQ(refused.error(), ENXIO);
  EXPECT_TRUE(socket.StillThere());
  EXPECT_TRUE(FileSystem::IsDirectory(unreadable.path()));
}

// Saving the window at every close must not touch the disk when nothing changed.
TEST(SettingsFile, WriteThatChangesNothingLeavesTheFileAlone) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  ASSERT_TRUE(file.Write("S", {{"a", "1"}, {"b", "2"}}));
  auto inode = [&] {
    struct stat st {};
    return ::stat(FileSystem::NativePath(file.path()).c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t before = inode();
  // The keys come in a different order with the same values, so the inode stays the same.
  EXPECT_TRUE(file.Write("S", {{"b", "2"}, {"a", "1"}}));
  EXPECT_EQ(inode(), before);
  EXPECT_TRUE(file.Write("S", "a", "3"));
  EXPECT_NE(inode(), before) << "a change replaces the file";
}

TEST(SettingsFile, SaveThatFailsBeforeItsRenameLeavesThePreviousFileWhole) {
  TempFolder folder;
  SettingsFile file(folder.path() + "/setsoft.ini");
  ASSERT_TRUE(file.Write("编辑框", "编辑框_目录", "/old"));
  const std::string before = ReadText(file.path());

  // The child process sees a disk that fills up after 1000 bytes.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With RLIMIT_FSIZE at 1000 bytes, growing a file past the limit would raise SIGXFSZ. Since
    // that signal is ignored, the write fails with EFBIG instead.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The 5000-byte value takes the file past the limit. The child exits 0 only when Write failed
    // and reported EFBIG.
    const FileResult written = file.Write("编辑框", "编辑框_搜索词", std::string(5000, 'w'));
    ::_exit(written ? 1 : written.error() == EFBIG ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "the failed save reported success (1) or lost the file system's EFBIG (2)";
  EXPECT_EQ(ReadText(file.path()), before);
  // Only setsoft.ini remains, so the failed save left no temporary file behind.
  EXPECT_EQ(FileSystem::ListDirectory(folder.path()), std::vector<std::string>{"setsoft.ini"});
}

}  // namespace
}  // namespace pixora
