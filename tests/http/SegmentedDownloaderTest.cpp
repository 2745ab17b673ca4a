// Segmented downloads against loopback servers: the segments and the requests
// for them, answers that must fail a download, the name of the saved file,
// and the control of a running download.

#include "http/SegmentedDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/DownloadSavePath.h"
#include "http/SegmentWorker.h"
#include "platform/FileSystem.h"
#include "task/CurrentTask.h"
#include "task/StopState.h"
#include "tests/support/SameBytes.h"
#include "tests/support/StopAfterDeadline.h"
#include "tests/support/TempFolder.h"
#include "tests/support/http_RangeFileServer.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
using test::RangeFault;
using test::RangeFileOptions;
using test::RangeFileServer;
using test::RawRequest;

// 1048576 bytes, the segment size that the expected Range lines below show.
constexpr long long kMiB = 1 << 20;
// 2621440 bytes: two full segments and half of a third.
constexpr long long kTwoAndAHalfMiB = 5 * kMiB / 2;
constexpr auto kDeadline = 30s;

// The exact header lines that must follow Host on the HEAD request. Each GET must send the same
// lines, with its Range line added at the end.
const std::vector<std::string> kHeaderLines = {
    "Accept: */*", "Accept-Language: zh-cn", "Accept-Encoding: gzip, deflate",
    "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)"};

// One recorded callback call. The defaulted == compares all four fields, so a final event can be
// checked whole.
struct Event {
  int index = 0;
  int event = 0;
  long long total = 0;
  long long downloaded = 0;
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << e.index << ", " << e.event << ", " << e.total << ", " << e.downloaded << "}";
}

// Records a download's callbacks, lets the test wait for them, and runs an
// action inside each callback (on the reporting thread, as a caller would).
class EventLog {
 public:
  // Keeps the state in a shared block rather than in the log, so callbacks hold the block and not
  // the log.
  EventLog() : shared_(std::make_shared<Shared>()) {}

  // Set before the download starts.
  void OnEvent(std::function<void(const Event&)> action) { shared_->action = std::move(action); }

  // Owns what it records, so a download that outlives the test harms nothing.
  DownloadCallback Callback() const {
    // The action runs before the mutex is taken, so an action that calls into the downloader does
    // not hold the log's lock. Only then is the event recorded and any waiter woken.
    return [shared = shared_](int index, int event, long long total, long long downloaded) {
      const Event e{index, event, total, downloaded};
      if (shared->action) shared->action(e);
      {
        std::lock_guard lock(shared->mutex);
        shared->events.push_back(e);
      }
      shared->changed.notify_all();
    };
  }

  // Re-checks the condition against the recorded events on each notify. Returns false if the
  // condition still fails when the timeout ends.
  bool WaitFor(const std::function<bool(const std::vector<Event>&)>& condition,
               std::chrono::milliseconds timeout = kDeadline) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [&] { return condition(shared_->events); });
  }
  bool WaitForProgress(size_t count, std::chrono::milliseconds timeout = kDeadline) const {
    return WaitFor([count](const std::vector<Event>& events) { return Progress(events) >= count; },
                   timeout);
  }
  // Scans every event on each wake and keeps the last non-progress one. Returns nullopt if none
  // arrives within kDeadline.
  std::optional<Event> WaitFinal() const {
    std::optional<Event> final_event;
    WaitFor([&](const std::vector<Event>& events) {
      for (const Event& e : events) {
        if (e.event != DownloadEvent::kProgress) final_event = e;
      }
      return final_event.has_value();
    });
    return final_event;
  }

  std::vector<Event> Events() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->events;
  }
  size_t ProgressCount() const { return Progress(Events()); }
  // Every non-progress event counts as final; for example, five events of which four are progress
  // give 1.
  size_t FinalCount() const { return Events().size() - ProgressCount(); }

 private:
  static size_t Progress(const std::vector<Event>& events) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const Event& e) {
      return e.event == DownloadEvent::kProgress;
    }));
  }

  struct Shared {
    std::function<void(const Event&)> action;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
  };
  std::shared_ptr<Shared> shared_;
};

// Builds a fresh downloader for each call. The tests then control the download only through the
// static calls with its index, after this object is gone.
int Start(const std::string& url, std::string& save_path, int threads, const EventLog& log,
          SegmentedDownloadLimits limits = {}) {
  SegmentedDownloader downloader(limits);
  return downloader.StartDownload(url, save_path, threads, log.Callback());
}

// A download that was stopped makes no final call: the sign that it is over
// is that it no longer runs.
bool EndsWithinDeadline(int index) {
  // Polls every 2 ms, because a stopped download sends no final callback. Returns false if the
  // download still runs after 30 seconds.
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (SegmentedDownloader::IsRunning(index)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Stops a download that a failed check left paused: its server would wait for
// it forever.
class StopAtEnd {
 public:
  explicit StopAtEnd(int index) : index_(index) {}
  // Stop returns false on a download that has already ended; that result is ignored here.
  ~StopAtEnd() { (void)SegmentedDownloader::Stop(index_); }
  StopAtEnd(const StopAtEnd&) = delete;
  StopAtEnd& operator=(const StopAtEnd&) = delete;

 private:
  int index_;
};

std::string OnDisk(const std::string& path) {
  return FileSystem::ReadFile(path).value_or("<missing>");
}

// Every byte on disk is either unwritten (0) or the served byte of its place,
// and nothing at or after `untouched_from` was written.
testing::AssertionResult OnlyServedBytes(const std::string& bytes, long long untouched_from) {
  // Example: with untouched_from at 0, any non-zero byte fails the check. With kTwoAndAHalfMiB,
  // bytes may appear anywhere, but each must equal RangeFileByte of its own position.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto position = static_cast<long long>(i);
    if (bytes[i] == 0) continue;
    if (position >= untouched_from)
      return testing::AssertionFailure() << "byte " << i << " written, should be untouched";
    if (bytes[i] != test::RangeFileByte(position))
      return testing::AssertionFailure() << "byte " << i << " is not the served byte";
  }
  return testing::AssertionSuccess();
}

// Segments are always 1 MiB and are requested whole, even past the end of the file: the 10-byte
// file is asked for as bytes 0-1048575. Threads beyond the segment count add no worker, so 4
// threads on 2.5 MiB use at most 3 connections.
TEST(SegmentedDownloaderTest, SegmentsRequestsAndWrittenBytes) {
  struct Case {
    std::string name;
    long long size;
    int threads;
    std::vector<std::string> ranges;
    // Upper bound on the distinct connections the GET requests arrive on.
    int most_connections;  // of the workers
  };
  const Case cases[] = {
      {"2.5 MiB with 4 threads: 3 segments",
       kTwoAndAHalfMiB,
       4,
       {"Range:bytes=0-1048575", "Range:bytes=1048576-2097151", "Range:bytes=2097152-3145727"},
       3},
      {"2.5 MiB with 1 thread: one connection for all segments",
       kTwoAndAHalfMiB,
       1,
       {"Range:bytes=0-1048575", "Range:bytes=1048576-2097151", "Range:bytes=2097152-3145727"},
       1},
      {"exactly 1 MiB: one segment, one worker", kMiB, 2, {"Range:bytes=0-1048575"}, 1},
      {"10 bytes", 10, 2, {"Range:bytes=0-1048575"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and folder for each case, so request logs and files from different cases do not
    // mix.
    RangeFileServer server(RangeFileOptions{.size = c.size});
    TempFolder folder;
    std::string path = folder.path() + "/out.bin";
    EventLog log;
    const int index = Start(server.Url(), path, c.threads, log);
    ASSERT_GT(index, 0);
    // A save path that names a file comes back unchanged, with no name lookup.
    EXPECT_EQ(path, folder.path() + "/out.bin");
    const std::optional<Event> final_event = log.WaitFinal();
    ASSERT_TRUE(final_event);
    // A completed download reports its size as both total and downloaded, for example 2621440 and
    // 2621440.
    EXPECT_EQ(*final_event, (Event{index, DownloadEvent::kComplete, c.size, c.size}));
    EXPECT_EQ(log.FinalCount(), 1u);
    EXPECT_EQ(OnDisk(path), test::RangeFileBytes(0, c.size));

    // Progress: one call per chunk of at most 20480 bytes, the total growing
    // up to the file size.
    long long before = 0;
    for (const Event& e : log.Events()) {
      if (e.event != DownloadEvent::kProgress) continue;
      EXPECT_EQ(e.index, index);
      EXPECT_EQ(e.total, c.size);
      EXPECT_GT(e.downloaded, before);
      EXPECT_LE(e.downloaded - before, 20480);
      before = e.downloaded;
    }
    EXPECT_EQ(before, c.size);

    EXPECT_EQ(server.RangeLines(), c.ranges);
    const std::vector<RawRequest> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    // The HEAD comes first. It supplies the size that the segments are cut from.
    EXPECT_TRUE(requests.front().RequestLine().starts_with("HEAD /file.bin "));
    EXPECT_EQ(test::LinesAfterHost(requests.front()), kHeaderLines);
    std::vector<int> connections;
    for (const RawRequest& get : server.Gets()) {
      const std::vector<std::string> lines = get.HeaderLines();
      std::vector<std::string> expected = kHeaderLines;
      // The last header line of a GET is its Range line, which RangeLines already checks.
      // Appending it here lets only the lines before it be compared.
      expected.push_back(lines.back());
      EXPECT_EQ(test::LinesAfterHost(get), expected);
      // Connections are told apart by the server's id. One thread must fetch all three segments
      // over a single connection.
      if (std::find(connections.begin(), connections.end(), get.connection) == connections.end())
        connections.push_back(get.connection);
    }
    EXPECT_LE(static_cast<int>(connections.size()), c.most_connections);
  }
}

TEST(SegmentedDownloaderTest, WrongAnswersFailTheDownloadWithoutWrongBytes) {
  struct Case {
    std::string name;
    RangeFault fault;
    int threads;
    long long untouched_from;
  };
  // untouched_from per case: 0 means no byte may be written at all; kMiB allows only the first
  // segment's bytes; kTwoAndAHalfMiB allows served bytes anywhere, each at its own place.
  const Case cases[] = {
      {"200 with the whole file", RangeFault::WholeFile, 2, 0},
      {"Content-Range from another byte", RangeFault::WrongStart, 2, 0},
      {"more than the segment", RangeFault::LongAnswer, 1, kMiB},
      {"less than the segment", RangeFault::ShortAnswer, 2, kTwoAndAHalfMiB},
      {"connection dropped mid-segment", RangeFault::DropMidSegment, 2, kTwoAndAHalfMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RangeFileServer server(RangeFileOptions{.size = kTwoAndAHalfMiB, .fault = c.fault});
    TempFolder folder;
    std::string path = folder.path() + "/out.bin";
    EventLog log;
    const int index = Start(server.Url(), path, c.threads, log);
    ASSERT_GT(index, 0);
    const std::optional<Event> final_event = log.WaitFinal();
    ASSERT_TRUE(final_event);
    // A failed download reports 0 for both total and downloaded.
    EXPECT_EQ(*final_event, (Event{index, DownloadEvent::kFailed, 0, 0}));
    EXPECT_TRUE(EndsWithinDeadline(index));
    EXPECT_EQ(log.FinalCount(), 1u);
    const std::string bytes = OnDisk(path);
    // Even after failing, the file keeps the full announced length, with its unwritten bytes left
    // at zero.
    EXPECT_EQ(static_cast<long long>(bytes.size()), kTwoAndAHalfMiB);
    EXPECT_TRUE(OnlyServedBytes(bytes, c.untouched_from));
  }
}

// The first `count` bytes of a file on an ASCII path.
std::string FilePrefix(const std::string& path, std::size_t count) {
  // Reads in binary mode. gcount trims the string when the file is shorter than count.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Whatever the server does, a download ends within its time-out (or at once
// when stopped), reports its end once, and leaves in the file only bytes the
// server sent for that very place.
TEST(SegmentedDownloaderTest, FaultServers) {
  using test::FaultTarget;
  enum class Expect {
    NoStart,    // StartDownload gives -1 and no file is made
    Fails,      // the download starts and ends with the failure event
    Completes,  // the whole file arrives
    Runs,       // still running when the test stops it
  };
  struct Case {
    std::string name;
    RangeFileOptions server;
    std::chrono::seconds time_out;
    Expect expect;
    long long file_size;       // of a download that started
    long long untouched_from;  // no byte written from here on
  };
  auto faulty = [](RangeFault fault, FaultTarget target) {
    return RangeFileOptions{.size = kTwoAndAHalfMiB, .fault = fault, .target = target};
  };
  constexpr auto kEvery = FaultTarget::EveryRequest;
  constexpr auto kGets = FaultTarget::BodyRequests;
  // The 500 and 404 cases expect a file of this length, the length the error page announces.
  const auto error_page_size = static_cast<long long>(RangeFileOptions{}.error_page.size());
  constexpr long long kGiB = 1LL << 30;
  // The same fault applied to every request makes the HEAD fail, so the download never starts.
  // Applied only to the range GETs, the download starts and then fails.
  const Case cases[] = {
      {"dropped mid-body", faulty(RangeFault::DropMidBody, kGets), 1s, Expect::Fails,
       kTwoAndAHalfMiB, kTwoAndAHalfMiB},
      {"never answers", faulty(RangeFault::Silent, kEvery), 1s, Expect::NoStart, 0, 0},
      {"range requests never answered", faulty(RangeFault::Silent, kGets), 1s, Expect::Fails,
       kTwoAndAHalfMiB, 0},
      {"a byte a second", faulty(RangeFault::ByteASecond, kGets), 2s, Expect::Completes,
       kTwoAndAHalfMiB, kTwoAndAHalfMiB},
      {"500 page", faulty(RangeFault::ServerError, kEvery), 1s, Expect::Fails, error_page_size, 0},
      {"404 page", faulty(RangeFault::NotFound, kEvery), 1s, Expect::Fails, error_page_size, 0},
      {"redirect loop", faulty(RangeFault::RedirectLoop, kEvery), 1s, Expect::NoStart, 0, 0},
      {"range requests redirected in a loop", faulty(RangeFault::RedirectLoop, kGets), 1s,
       Expect::Fails, kTwoAndAHalfMiB, 0},
      {"status line not HTTP", faulty(RangeFault::NotHttp, kEvery), 1s, Expect::NoStart, 0, 0},
      {"1 MiB of headers", faulty(RangeFault::HugeHeaders, kEvery), 1s, Expect::NoStart, 0, 0},
      {"1 GiB body", test::GiantFile(), 1s, Expect::Runs, kGiB, kGiB},
      {"wrong Content-Range", faulty(RangeFault::WrongStart, kGets), 1s, Expect::Fails,
       kTwoAndAHalfMiB, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RangeFileServer server(c.server);
    TempFolder folder(TempFolderName::Ascii);
    std::string path = folder.path() + "/out.bin";
    EventLog log;
    // The download's threads inherit the guard's stop.
    const test::StopAfterDeadline hang_guard(c.time_out + 5s);
    // Three threads, with the case's time-out passed through the limits. The guard above fires 5
    // seconds later.
    const int index = Start(server.Url(), path, 3, log, {.time_out = c.time_out});
    if (c.expect == Expect::NoStart) {
      EXPECT_EQ(index, -1);
      EXPECT_FALSE(hang_guard.Fired());
      EXPECT_FALSE(FileSystem::Exists(path));
      continue;
    }
    ASSERT_GT(index, 0);
    // Declared only once the download is known to exist. A case that ends early on a failed check
    // still stops it, so its server is not left waiting.
    const StopAtEnd stop_at_end(index);
    if (c.expect == Expect::Runs) {
      ASSERT_TRUE(log.WaitForProgress(1));
      // The 1 GiB body would outlast the test, so it is stopped after its first progress call; a
      // stopped download makes no final call.
      EXPECT_TRUE(SegmentedDownloader::Stop(index));
      EXPECT_TRUE(EndsWithinDeadline(index));
      EXPECT_FALSE(hang_guard.Fired());
      EXPECT_EQ(log.FinalCount(), 0u);
    } else {
      const std::optional<Event> final_event = log.WaitFinal();
      ASSERT_TRUE(final_event);
      EXPECT_FALSE(hang_guard.Fired());
      EXPECT_EQ(final_event->event,
                c.expect == Expect::Completes ? DownloadEvent::kComplete : DownloadEvent::kFailed);
      EXPECT_TRUE(EndsWithinDeadline(index));
      EXPECT_EQ(log.FinalCount(), 1u);
    }
    // value_or(0) makes a missing file read as size 0. The 1 GiB case expects its full length on
    // disk.
    EXPECT_EQ(FileSystem::FileSize(path).value_or(0), static_cast<std::uint64_t>(c.file_size));
    // Reads only the first 2.5 MiB, which keeps the 1 GiB case cheap.
    const std::string bytes = FilePrefix(path, static_cast<std::size_t>(kTwoAndAHalfMiB));
    if (c.expect == Expect::Completes) {
      EXPECT_TRUE(test::SameBytes(bytes, test::RangeFileBytes(0, c.file_size)));
    } else {
      EXPECT_TRUE(OnlyServedBytes(bytes, c.untouched_from));
    }
  }
}

TEST(SegmentedDownloaderTest, NoContentLengthLeavesAnEmptyFileAndStartsNoWorker) {
  RangeFileServer server(RangeFileOptions{.size = kMiB, .fault = RangeFault::NoLength});
  TempFolder folder;
  std::string path = folder.path() + "/out.bin";
  // Old content in the file shows that the failed start still cuts it to 0 bytes.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "old content"));
  EventLog log;
  EXPECT_EQ(Start(server.Url(), path, 2, log), -1);
  EXPECT_EQ(FileSystem::FileSize(path), 0u);
  EXPECT_TRUE(server.Gets().empty());
  EXPECT_TRUE(log.Events().empty());
}

// A failed start returns -1 but still takes the next index. The third download therefore gets
// index + 2, and downloads_started counts all three.
TEST(SegmentedDownloaderTest, FailedStartsTakeAPlaceInTheList) {
  RangeFileServer server(RangeFileOptions{.size = 10});
  TempFolder folder;
  SegmentedDownloader downloader;
  EventLog log;
  std::string first = folder.path() + "/1.bin";
  std::string failing = folder.path() + "/2.bin";
  std::string third = folder.path() + "/3.bin";
  const int index = downloader.StartDownload(server.Url(), first, 1, log.Callback());
  ASSERT_GT(index, 0);
  EXPECT_EQ(downloader.StartDownload("http://127.0.0.1:1/none.bin", failing, 1, log.Callback()),
            -1);
  EXPECT_FALSE(FileSystem::Exists(failing));
  // Port 1 on loopback is expected to refuse the connection, so only this start fails.
  EXPECT_EQ(downloader.StartDownload(server.Url(), third, 1, log.Callback()), index + 2);
  EXPECT_EQ(downloader.downloads_started(), 3);
  // Waits until both real downloads have completed.
  EXPECT_TRUE(log.WaitFor([](const std::vector<Event>& events) {
    return std::count_if(events.begin(), events.end(),
                         [](const Event& e) { return e.event == DownloadEvent::kComplete; }) == 2;
  }));
}

// A trailing slash, or a last part with no dot ("dl"), makes the path a folder: the looked-up name
// is appended. "dl/out.bin" names a file and is kept without a lookup. "v1.2/dl" shows that a dot
// in an earlier part does not count. "dl/my file.v1 final" is still treated as a folder.
TEST(SegmentedDownloaderTest, SavePathRules) {
  struct Case {
    std::string save_path;
    std::string name;  // what the lookup finds
    std::string resolved;
    bool looked_up;
  };
  const Case cases[] = {
      {"dl/", "setup.exe", "dl/setup.exe", true},
      {"dl", "setup.exe", "dl/setup.exe", true},
      {"dl/out.bin", "setup.exe", "dl/out.bin", false},
      {"v1.2/dl", "setup.exe", "v1.2/dl/setup.exe", true},
      {"dl/my file.v1 final", "setup.exe", "dl/my file.v1 final/setup.exe", true},
      {"/srv/dl", "download", "/srv/dl/download/download", true},
      {"/srv/dl/", "", "/srv/dl/dl", true},
  };
  for (const Case& c : cases) {
    bool looked_up = false;
    // The lookup sets looked_up, so the test also checks that no lookup runs when the path already
    // names a file.
    EXPECT_EQ(DownloadSavePath::Resolve(c.save_path,
                                        [&] {
                                          looked_up = true;
                                          return c.name;
                                        }),
              c.resolved)
        << c.save_path;
    EXPECT_EQ(looked_up, c.looked_up) << c.save_path;
  }

  // The name is what follows the last slash or backslash, without the query. A trailing slash
  // gives an empty name.
  const std::pair<std::string, std::string> names[] = {
      {"http://host/pkg/setup.exe?x=1", "setup.exe"},
      {"files\\new\\app.exe", "app.exe"},
      {"app.exe", "app.exe"},
      {"http://host/dir/", ""},
  };
  for (const auto& [source, name] : names) EXPECT_EQ(DownloadSavePath::FileNameIn(source), name);
}

TEST(SegmentedDownloaderTest, FolderSavePathGetsTheNameFromTheServer) {
  // "/" plus 249 characters plus ".bin" makes a Content-Location of 254 characters, which is
  // taken. The "//" case makes 255, so the name falls back to the one in the address.
  const std::string long_name(249, 'n');
  struct Case {
    std::string name;
    std::string path;
    std::string head_lines;
    std::vector<test::RangeRedirect> redirects;
    std::string file_name;
  };
  // In the redirect case the name comes from the first answer's Content-Location ("first.bin"),
  // not from the redirect target's.
  const Case cases[] = {
      {"from the address", "/pkg/setup.exe", "", {}, "setup.exe"},
      {"from Content-Location",
       "/pkg/setup.exe",
       "Content-Location: /files/report.bin\r\n",
       {},
       "report.bin"},
      {"Content-Location of 254 characters",
       "/pkg/setup.exe",
       "Content-Location: /" + long_name + ".bin\r\n",
       {},
       long_name + ".bin"},
      {"Content-Location of 255 characters is not taken",
       "/pkg/setup.exe",
       "Content-Location: //" + long_name + ".bin\r\n",
       {},
       "setup.exe"},
      {"the lookup does not follow a redirect",
       "/old/setup.exe",
       "Content-Location: /files/second.bin\r\n",
       {{"/old/setup.exe", "/pkg/setup.exe", "Content-Location: /files/first.bin\r\n"}},
       "first.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RangeFileServer server(
        RangeFileOptions{.size = 1000, .head_lines = c.head_lines, .redirects = c.redirects});
    TempFolder folder;
    // The trailing slash marks a folder. StartDownload rewrites path to the folder plus the
    // looked-up name.
    std::string path = folder.path() + "/";
    EventLog log;
    // "?x=1" checks that the query is dropped from a name taken from the address.
    const int index = Start(server.Url(c.path + "?x=1"), path, 2, log);
    ASSERT_GT(index, 0);
    EXPECT_EQ(path, folder.path() + "/" + c.file_name);
    const std::optional<Event> final_event = log.WaitFinal();
    ASSERT_TRUE(final_event);
    EXPECT_EQ(final_event->event, DownloadEvent::kComplete);
    EXPECT_EQ(OnDisk(path), test::RangeFileBytes(0, 1000));

    // The lookup comes first, under its own agent name: "我的下载" and a tick count.
    const RawRequest lookup = server.Requests().front();
    EXPECT_TRUE(lookup.RequestLine().starts_with("HEAD " + c.path + "?x=1 "));
    const std::string agent = lookup.Header("User-Agent").value_or("");
    ASSERT_TRUE(agent.starts_with("我的下载")) << agent;
    // The tick is everything after the prefix; it must be a non-empty run of decimal digits.
    const std::string tick = agent.substr(std::string("我的下载").size());
    EXPECT_FALSE(tick.empty());
    EXPECT_TRUE(std::all_of(tick.begin(), tick.end(), [](char ch) {
      return ch >= '0' && ch <= '9';
    })) << tick;
  }
}

TEST(SegmentedDownloaderTest, PauseHoldsTheWorkersUntilResumed) {
  RangeFileServer server(RangeFileOptions{.size = kTwoAndAHalfMiB});
  TempFolder folder;
  std::string path = folder.path() + "/out.bin";
  EventLog log;
  bool paused = false;
  // Pauses once, from the first progress call; paused becomes true only if Pause reports success.
  log.OnEvent([&paused](const Event& e) {
    // Inside the callback, under the download's lock: a control call must not
    // deadlock there.
    if (!paused && e.event == DownloadEvent::kProgress)
      paused = SegmentedDownloader::Pause(e.index);
  });
  const int index = Start(server.Url(), path, 2, log);
  ASSERT_GT(index, 0);
  const StopAtEnd stop_at_end(index);
  ASSERT_TRUE(log.WaitForProgress(1));
  // The worker that paused holds at once, the other after its current chunk:
  // two progress calls at most, and no new segment is started.
  EXPECT_FALSE(log.WaitForProgress(3, 500ms));
  EXPECT_TRUE(paused);
  // At most two GETs: the two workers' first segments. The third segment is not requested while
  // the download is paused.
  EXPECT_LE(server.Gets().size(), 2u);
  // Pausing an already paused download returns false, yet the download still counts as running.
  EXPECT_FALSE(SegmentedDownloader::Pause(index));
  EXPECT_TRUE(SegmentedDownloader::IsRunning(index));

  EXPECT_TRUE(SegmentedDownloader::Resume(index));
  // A second Resume returns false because the download is no longer paused.
  EXPECT_FALSE(SegmentedDownloader::Resume(index));
  const std::optional<Event> final_event = log.WaitFinal();
  ASSERT_TRUE(final_event);
  EXPECT_EQ(*final_event,
            (Event{index, DownloadEvent::kComplete, kTwoAndAHalfMiB, kTwoAndAHalfMiB}));
  EXPECT_EQ(OnDisk(path), test::RangeFileBytes(0, kTwoAndAHalfMiB));
}

TEST(SegmentedDownloaderTest, StopEndsTheDownloadWithoutAFinalCallback) {
  RangeFileServer server(RangeFileOptions{.size = kTwoAndAHalfMiB});
  TempFolder folder;
  std::string path = folder.path() + "/out.bin";
  EventLog log;
  bool stopped = false;
  log.OnEvent([&stopped](const Event& e) {
    // Stops from inside the first callback; later callbacks skip the call once it has succeeded.
    if (!stopped) stopped = SegmentedDownloader::Stop(e.index);
  });
  const int index = Start(server.Url(), path, 2, log);
  ASSERT_GT(index, 0);
  ASSERT_TRUE(EndsWithinDeadline(index));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(log.FinalCount(), 0u);
  // At most one progress call per worker, made before the worker sees the stop.
  EXPECT_LE(log.ProgressCount(), 2u);
  EXPECT_LE(server.Gets().size(), 2u);
  EXPECT_FALSE(SegmentedDownloader::Stop(index));
  EXPECT_FALSE(SegmentedDownloader::Resume(index));
  // kTwoAndAHalfMiB lets written bytes appear anywhere, provided each is the served byte of its
  // place.
  EXPECT_TRUE(OnlyServedBytes(OnDisk(path), kTwoAndAHalfMiB));
}

TEST(SegmentedDownloaderTest, StopOfTheStartingTaskEndsTheDownload) {
  struct Case {
    std::string name;
    long long size;
    bool pause_first;  // the worker waits for a resume when the stop comes
  };
  // One segment per worker: once all are handed out only the workers can see
  // the stop. The paused case has a single worker, held in its first callback.
  const Case cases[] = {{"while transferring", 2 * kMiB, false}, {"while paused", kMiB, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each worker gets one chunk, then the server falls silent.
    RangeFileServer server(RangeFileOptions{.size = c.size, .fault = RangeFault::StallAfterChunk});
    TempFolder folder;
    std::string path = folder.path() + "/out.bin";
    EventLog log;
    if (c.pause_first) {
      log.OnEvent([](const Event& e) { (void)SegmentedDownloader::Pause(e.index); });
    }
    // The stop is the task's while Start runs. The workers keep it after the scope ends, so
    // RequestStop below reaches them.
    auto stop = std::make_shared<StopState>();
    int index = 0;
    {
      CurrentTask::Scope scope({.stop = stop});
      index = Start(server.Url(), path, 2, log);
    }
    ASSERT_GT(index, 0);
    const StopAtEnd stop_at_end(index);
    ASSERT_TRUE(log.WaitForProgress(1));
    const auto begin = std::chrono::steady_clock::now();
    // Stops through the task rather than through Stop(index). The download must end within 5
    // seconds, although the server has fallen silent.
    stop->RequestStop();
    ASSERT_TRUE(EndsWithinDeadline(index));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    EXPECT_EQ(log.FinalCount(), 0u);
    // After the stop the download can no longer be resumed.
    EXPECT_FALSE(SegmentedDownloader::Resume(index));
  }
}

TEST(SegmentedDownloaderTest, ControlOfEndedOrUnknownDownloadsIsIgnored) {
  RangeFileServer server(RangeFileOptions{.size = 10});
  TempFolder folder;
  std::string path = folder.path() + "/out.bin";
  EventLog log;
  const int index = Start(server.Url(), path, 1, log);
  ASSERT_GT(index, 0);
  ASSERT_TRUE(log.WaitFinal());
  ASSERT_TRUE(EndsWithinDeadline(index));
  // An ended download's index, 0, -1 and an index never issued are all refused by every control
  // call.
  for (int unknown : {index, 0, -1, index + 1000}) {
    EXPECT_FALSE(SegmentedDownloader::Pause(unknown)) << unknown;
    EXPECT_FALSE(SegmentedDownloader::Resume(unknown)) << unknown;
    EXPECT_FALSE(SegmentedDownloader::Stop(unknown)) << unknown;
  }
  SegmentedDownloader::PauseAll();
  SegmentedDownloader::ResumeAll();
  SegmentedDownloader::StopAll();
  // The 10-byte file gives one progress call and one complete. The All calls on ended downloads
  // add no events.
  EXPECT_EQ(log.Events().size(), 2u);
}

// Segment numbers start at 1. first = (number - 1) * 1 MiB, last = first + 1 MiB - 1, and
// stored_last is last capped at total - 1. Example: number 3 of 2.5 MiB gives first 2097152, last
// 3145727, stored_last 2621439. Number 3000 gives first 2999 * 1048576 = 3144679424, above 2^31.
TEST(SegmentedDownloaderTest, SizesBeyond32Bits) {
  constexpr long long kFiveGiB = 5 * 1024 * kMiB;
  struct Case {
    int number;
    long long total;
    SegmentBounds bounds;
  };
  const Case cases[] = {
      {1, 10, {0, 1048575, 9}},
      {3, kTwoAndAHalfMiB, {2097152, 3145727, 2621439}},
      {3000, kFiveGiB, {3144679424, 3145727999, 3145727999}},
      {5120, kFiveGiB, {kFiveGiB - kMiB, kFiveGiB - 1, kFiveGiB - 1}},
  };
  for (const Case& c : cases) {
    const SegmentBounds bounds = SegmentBounds::Of(c.number, c.total);
    EXPECT_EQ(bounds.first, c.bounds.first) << c.number;
    EXPECT_EQ(bounds.last, c.bounds.last) << c.number;
    EXPECT_EQ(bounds.stored_last, c.bounds.stored_last) << c.number;
  }

  // The announced size reaches the file and the callback whole.
  RangeFileServer server(RangeFileOptions{.size = kFiveGiB});
  TempFolder folder;
  std::string path = folder.path() + "/big.bin";
  EventLog log;
  // Stops at the first callback so the 5 GiB are not transferred. The file on disk still has the
  // whole announced length.
  log.OnEvent([](const Event& e) { (void)SegmentedDownloader::Stop(e.index); });
  const int index = Start(server.Url(), path, 2, log);
  ASSERT_GT(index, 0);
  ASSERT_TRUE(log.WaitForProgress(1));
  // The first callback's total is the whole 5 GiB, with no 32-bit truncation.
  EXPECT_EQ(log.Events().front().total, kFiveGiB);
  ASSERT_TRUE(EndsWithinDeadline(index));
  EXPECT_EQ(FileSystem::FileSize(path), static_cast<std::uint64_t>(kFiveGiB));
}

}  // namespace
}  // namespace pixora
