// A segmented download paused, resumed and stopped from several threads at
// random moments, and from inside its own progress callback: whatever the
// order, it ends, reports at most one end, and leaves only served bytes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "http/SegmentedDownloader.h"
#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/http_RangeFileServer.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

// 4 << 20 is 4,194,304, so the file is 4,206,649 bytes.
constexpr long long kSize = (4 << 20) + 12345;  // five segments, the last one short

// State shared by the progress callback and the test thread. The callback holds it through a
// shared_ptr, so it stays alive as long as the callback keeps a copy.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int, long long>> events;  // (event, downloaded)
  std::atomic<bool> pause_inside{true};
  std::atomic<unsigned> seed{0};  // the first progress pauses
};

DownloadCallback Record(const std::shared_ptr<Recorder>& recorder) {
  // Every seventh progress report, starting with the first, pauses the download from inside its
  // own callback. Events are appended under the mutex, and each one wakes the test waiting on
  // changed.
  return [recorder](int index, int event, long long, long long downloaded) {
    // Under the download's lock, as a caller's progress display would be.
    if (event == DownloadEvent::kProgress && recorder->pause_inside && recorder->seed++ % 7 == 0)
      (void)SegmentedDownloader::Pause(index);
    std::lock_guard lock(recorder->mutex);
    recorder->events.emplace_back(event, downloaded);
    recorder->changed.notify_all();
  };
}

// Bytes not yet written read as 0. Any other byte must equal what the server serves at that
// offset, so a stopped download leaves no foreign data.
testing::AssertionResult OnlyServedBytes(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0 && bytes[i] != test::RangeFileByte(static_cast<long long>(i)))
      return testing::AssertionFailure() << "byte " << i << " is not the served byte";
  }
  return testing::AssertionSuccess();
}

TEST(SegmentedDownloaderThreads, PauseResumeAndStopAtRandomMomentsFromManyThreads) {
  test::RangeFileServer server(test::RangeFileOptions{.size = kSize});
  const std::string whole = test::RangeFileBytes(0, kSize);
  int completed = 0;
  int stopped = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    TempFolder folder;
    std::string path = folder.path() + "/new.bin";
    auto recorder = std::make_shared<Recorder>();
    SegmentedDownloader downloader;
    // Rounds cycle through 1, 2 and 3 segments. The stop rounds (round % 3 == 2, so rounds 2, 5, 8
    // and 11) are the three-segment ones.
    const int index = downloader.StartDownload(server.Url(), path, 1 + round % 3, Record(recorder));
    ASSERT_GT(index, 0);

    const bool stop_round = round % 3 == 2;
    std::atomic<bool> stop_taken{false};
    std::vector<std::thread> controllers;
    for (int c = 0; c < 3; ++c) {
      controllers.emplace_back([&, c] {
        std::mt19937 random(static_cast<unsigned>(round * 10 + c));
        for (int op = 0; op < 60 && SegmentedDownloader::IsRunning(index); ++op) {
          // Resume is drawn twice as often as Pause, so the download keeps moving. Stop is tried
          // only in stop rounds and only one time in eight, and stop_taken records whether any
          // Stop succeeded.
          switch (random() % 5) {
            case 0:
              (void)SegmentedDownloader::Pause(index);
              break;
            case 1:
            case 2:
              (void)SegmentedDownloader::Resume(index);
              break;
            case 3:
              (random() % 2 ? SegmentedDownloader::PauseAll : SegmentedDownloader::ResumeAll)();
              break;
            default:
              if (stop_round && random() % 8 == 0 && SegmentedDownloader::Stop(index))
                stop_taken = true;
          }
          for (int spin = static_cast<int>(random() % 2000); spin > 0; --spin)
            std::this_thread::yield();
        }
      });
    }
    for (std::thread& t : controllers) t.join();
    // Pauses from the callback end here; otherwise the next progress report could undo each resume
    // below.
    recorder->pause_inside = false;
    // What the controllers left paused is resumed (or stopped) until it ends:
    // with its final report, or without one once it was stopped (the report
    // comes after the download has stopped running).
    auto ended = [&] {
      if (stop_taken) return !SegmentedDownloader::IsRunning(index);
      std::lock_guard lock(recorder->mutex);
      return !recorder->events.empty() && recorder->events.back().first != DownloadEvent::kProgress;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
      // In stop rounds the loop stops the download itself if no controller did. Otherwise it
      // resumes and waits up to 20 ms for a new event, within a 60 s deadline.
      if (stop_round && SegmentedDownloader::Stop(index)) stop_taken = true;
      (void)SegmentedDownloader::Resume(index);
      std::unique_lock lock(recorder->mutex);
      recorder->changed.wait_for(lock, 20ms);
    }
    ASSERT_TRUE(ended()) << "the download never ended";
    std::vector<std::pair<int, long long>> events;
    {
      std::lock_guard lock(recorder->mutex);
      events = recorder->events;
    }
    long long last = 0;
    int finals = 0;
    for (const auto& [event, downloaded] : events) {
      // Every progress value must exceed the one before it and come before any final report.
      if (event != DownloadEvent::kProgress) {
        ++finals;
        continue;
      }
      EXPECT_EQ(finals, 0) << "progress after the end";
      EXPECT_GT(downloaded, last);
      last = downloaded;
    }
    const std::string on_disk = FileSystem::ReadFile(path).value_or("");
    if (stop_taken) {
      ++stopped;
      EXPECT_EQ(finals, 0);
      EXPECT_TRUE(OnlyServedBytes(on_disk));
    } else {
      ++completed;
      // A download that was never stopped ends with exactly one report, kComplete at the full
      // size, and leaves a file equal to the served bytes.
      ASSERT_EQ(finals, 1);
      EXPECT_EQ(events.back(), std::make_pair(DownloadEvent::kComplete, kSize));
      EXPECT_TRUE(on_disk == whole) << "the completed file differs";
    }
  }
  // The non-stop rounds must complete, and at least one stop round must actually be stopped rather
  // than finishing first.
  EXPECT_GT(completed, 0);
  EXPECT_GT(stopped, 0);
}

}  // namespace
}  // namespace pixora
