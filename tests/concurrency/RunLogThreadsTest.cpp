// The run log written from many threads at once (start-up services, the
// update download's callbacks), each with a log object of its own or a shared
// one, while someone reads the file.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "settings/RunLog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/collect_TestRig.h"
#include "text/DateTimeText.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

constexpr int kThreads = 8;
constexpr int kEntries = 30;

std::tm Noon() {
  std::tm t{};
  t.tm_year = 2022 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 12;
  return t;
}

// Every line of the log as (thread, entry number); false when a line is not
// a whole entry.
bool Parse(const std::string& text, const std::string& stamp,
           std::vector<std::pair<int, int>>& entries) {
  entries.clear();
  if (text.empty()) return true;
  if (!text.ends_with("\r\n")) return false;
  const std::string lines = text.substr(0, text.size() - 2);
  for (const std::string_view line : SplitText(lines, "\r\n")) {
    const std::string prefix = stamp + "   线程";
    if (!line.starts_with(prefix)) return false;
    const std::string rest(line.substr(prefix.size()));
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return false;
    entries.emplace_back(std::stoi(rest.substr(0, dash)), std::stoi(rest.substr(dash + 1)));
  }
  return true;
}

TEST(RunLogThreads, EveryEntryLandsWholeAndOnceNewestFirst) {
  TempFolder temp;
  ASSERT_TRUE(FileSystem::CreateDirectory(temp.path() + "/data"));
  const testing::FixedWallClock clock(Noon());
  const RunLog shared(temp.path(), clock);
  const std::string path = shared.LogPath(Noon());
  const std::string stamp = DateTimeText(Noon());

  std::atomic<int> writing{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const RunLog own(temp.path() + "/", clock);
      for (int n = 1; n <= kEntries; ++n)
        (t % 2 == 0 ? shared : own)
            .WriteRunLog("线程" + std::to_string(t) + "-" + std::to_string(n));
      --writing;
    });
  }
  // A reader sees whole entries only, and never fewer than before.
  size_t seen = 0;
  std::vector<std::pair<int, int>> entries;
  while (writing > 0) {
    const std::string text = FileSystem::ReadFile(path).value_or("");
    ASSERT_TRUE(Parse(text, stamp, entries)) << text.size();
    EXPECT_GE(entries.size(), seen);
    seen = entries.size();
  }
  for (std::thread& t : threads) t.join();

  ASSERT_TRUE(Parse(FileSystem::ReadFile(path).value_or(""), stamp, entries));
  ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kEntries));
  // Newest first: each thread's entries appear from its last to its first.
  std::map<int, int> next;
  for (int t = 0; t < kThreads; ++t) next[t] = kEntries;
  for (const auto& [thread, number] : entries) EXPECT_EQ(number, next[thread]--) << thread;
  for (const auto& [thread, left] : next) EXPECT_EQ(left, 0) << thread;
}

}  // namespace
}  // namespace pixora
