/*
 * Tests RunLog, which puts timestamped GBK lines at the top of a per-day file in the data
 * subfolder of a program folder. A fake WallClock fixes the time. DateTimeText drops the trailing
 * zero parts of a time. An entry that cannot be written is dropped, with a note on stderr when the
 * debug switch is on. The tests cover a missing data folder, an existing log that cannot be read,
 * a run across midnight and many writers sharing one file.
 */
#include "settings/RunLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/LocalTime.h"
#include "tests/support/SocketFile.h"
#include "tests/support/TempFolder.h"
#include "text/CodePage.h"
#include "text/DateTimeText.h"

namespace pixora {
namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  return LocalTime(year, month, day, hour, minute, second);
}

// Returns whatever `now` holds, so a test moves time between writes by editing the field. It
// starts at 2021-12-08 10:05:00.
class FixedClock final : public WallClock {
 public:
  std::tm Now() const override { return now; }
  std::tm now = At(2021, 12, 8, 10, 5, 0);
};

// Splits on CR LF. A last piece without CR LF gets a marker appended, so an unterminated final
// line fails the comparisons instead of passing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(DateTimeText, TimeEndsAtItsLastNonZeroPart) {
  struct {
    std::tm when;
    std::string expected;
  } const cases[] = {
      {At(2021, 12, 8, 10, 5, 3), "2021年12月8日10时5分3秒"},
      {At(2021, 12, 8, 10, 5, 0), "2021年12月8日10时5分"},
      {At(2021, 12, 8, 10, 0, 0), "2021年12月8日10时"},
      {At(2021, 12, 8, 0, 0, 0), "2021年12月8日"},
      {At(2021, 1, 2, 0, 5, 0), "2021年1月2日0时5分"},
      {At(2021, 1, 2, 0, 0, 7), "2021年1月2日0时0分7秒"},
  };
  // For example, 10:05:00 prints only up to the minutes, while 0:00:07 keeps "0时0分" because a
  // non-zero second follows them.
  for (const auto& c : cases) EXPECT_EQ(DateTimeText(c.when), c.expected);
  EXPECT_EQ(DateText(At(2021, 1, 2, 10, 5, 3)), "2021年1月2日");
}

TEST(RunLog, NewestEntryComesFirst) {
  TempFolder folder;
  ASSERT_TRUE(FileSystem::CreateDirectory(folder.path() + "/data"));
  FixedClock clock;
  const RunLog log(folder.path(), clock);
  log.WriteRunLog("启动窗口创建完毕");
  // The second entry is stamped 10:05:07 and the first 10:05:00. The expected file lists the :07
  // line first because new entries go on top.
  clock.now.tm_sec = 7;
  log.WriteRunLog("启动窗口线程");

  // The name is UTF-8 on disk, the content GBK.
  const std::string native = FileSystem::NativePath(folder.path()) + "/data/" +
                             "\xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xA5" +
                             "\xE5\xBF\x97"
                             "2021\xE5\xB9\xB4"
                             "12\xE6\x9C\x88"
                             "8\xE6\x97\xA5.txt";
  // Checks the file under its native byte name, independent of how LogPath converts the name.
  EXPECT_EQ(::access(native.c_str(), F_OK), 0);
  // A trailing slash on the program folder must not change the log path.
  EXPECT_EQ(RunLog(folder.path() + "/", clock).LogPath(clock.now), log.LogPath(clock.now));
  EXPECT_EQ(FileSystem::ReadFile(log.LogPath(clock.now)).value_or(""),
            "2021年12月8日10时5分7秒   启动窗口线程\r\n"
            "2021年12月8日10时5分   启动窗口创建完毕\r\n");
}

TEST(RunLog, WithoutTheDataFolderTheEntryIsLost) {
  TempFolder folder;
  FixedClock clock;
  RunLog(folder.path(), clock).WriteRunLog("启动窗口创建完毕");
  // The folder stays empty, so WriteRunLog does not create the data folder itself.
  EXPECT_EQ(FileSystem::ListDirectory(folder.path()), std::vector<std::string>{});
}

TEST(RunLog, LostEntryLeavesANoteForTheDeveloper) {
  TempFolder folder;
  FixedClock clock;
  // Notes show in every build with the switch on.
  ASSERT_EQ(std::getenv("PIXORA_DEBUG_FAILURES"), nullptr);
  ::setenv("PIXORA_DEBUG_FAILURES", "1", 1);
  // Stderr is captured only around the write, so the captured text is that write's note. The
  // earlier ASSERT ensures unsetting the variable afterwards restores the environment.
  testing::internal::CaptureStderr();
  RunLog(folder.path(), clock).WriteRunLog("启动窗口创建完毕");
  const std::string note = testing::internal::GetCapturedStderr();
  ::unsetenv("PIXORA_DEBUG_FAILURES");
  // The note must name the function and the ENOENT text caused by the missing data folder.
  EXPECT_NE(note.find("RunLog::WriteRunLog"), std::string::npos) << note;
  EXPECT_NE(note.find("No such file or directory"), std::string::npos) << note;
}

TEST(RunLog, LogThatCannotBeReadIsKept) {
  TempFolder folder;
  ASSERT_TRUE(FileSystem::CreateDirectory(folder.path() + "/data"));
  FixedClock clock;
  const RunLog log(folder.path(), clock);
  // A socket stands for any log that is there but cannot be read.
  const SocketFile unreadable(log.LogPath(clock.now));
  ASSERT_TRUE(unreadable.ok());
  // The write cannot read the existing log, so it must not replace it with a file holding only the
  // new entry.
  log.WriteRunLog("启动窗口线程");
  EXPECT_TRUE(unreadable.StillThere());
}

TEST(RunLog, RunAcrossMidnightWritesTwoFiles) {
  TempFolder folder;
  ASSERT_TRUE(FileSystem::CreateDirectory(folder.path() + "/data"));
  FixedClock clock;
  const RunLog log(folder.path(), clock);
  clock.now = At(2021, 12, 8, 23, 59, 59);
  log.WriteRunLog("before");
  clock.now = At(2021, 12, 9, 0, 0, 0);
  // Each entry's date picks its file. The 23:59:59 entry goes to the 8th's log, and the 0:00:00
  // entry to the 9th's, where it prints as the date alone.
  log.WriteRunLog("after");

  EXPECT_EQ(FileSystem::ReadFile(folder.path() + "/data/运行日志2021年12月8日.txt").value_or(""),
            "2021年12月8日23时59分59秒   before\r\n");
  EXPECT_EQ(FileSystem::ReadFile(folder.path() + "/data/运行日志2021年12月9日.txt").value_or(""),
            "2021年12月9日   after\r\n");
}

TEST(RunLog, EntriesFromManyThreadsAllLandWhole) {
  TempFolder folder;
  ASSERT_TRUE(FileSystem::CreateDirectory(folder.path() + "/data"));
  FixedClock clock;
  constexpr int kThreads = 8;
  constexpr int kEntries = 40;
  {
    // The jthreads join when this block ends, so every write has finished before the file is read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // Each thread has its own RunLog object, so a lock held per object would not be enough.
        // Entries must still neither interleave nor get lost.
        const RunLog log(folder.path(), clock);  // separate objects share one file
        for (int e = 0; e < kEntries; ++e)
          log.WriteRunLog("线程" + std::to_string(t) + "条" + std::to_string(e));
      });
    }
  }
  const std::vector<std::string> lines =
      Lines(FileSystem::ReadFile(RunLog(folder.path(), clock).LogPath(clock.now)).value_or(""));
  // 8 threads × 40 entries = 320 lines: none lost and none merged.
  ASSERT_EQ(lines.size(), std::size_t{kThreads * kEntries});
  std::set<std::string> seen;
  // Starting at kEntries means the first line seen from each thread must be entry 39, then 38 and
  // so on, because newer lines sit above older ones.
  std::vector<int> last_seen(kThreads, kEntries);
  for (const std::string& line : lines) {
    const std::string prefix = "2021年12月8日10时5分   线程";
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
    seen.insert(line);
    const std::string rest = line.substr(prefix.size());
    // stoi stops at the first non-digit, so this reads the thread number in front of "条".
    const int thread = std::stoi(rest);
    const int entry = std::stoi(rest.substr(rest.find("条") + std::string("条").size()));
    EXPECT_EQ(entry, last_seen[thread] - 1) << "a thread's entries newest first";
    last_seen[thread] = entry;
  }
  // An equal count shows that no line was duplicated.
  EXPECT_EQ(seen.size(), lines.size());
}

}  // namespace
}  // namespace pixora
