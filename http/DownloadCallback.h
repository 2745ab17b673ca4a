#pragma once

#include <functional>

namespace pixora {

// What a download's progress callback is told.
struct DownloadEvent {
  // total 0, downloaded 0: a worker failed and the download ended.
  static constexpr int kFailed = -1;
  // All segments are done: total is the file size, downloaded the bytes written.
  static constexpr int kComplete = 0;
  // After every chunk written: the file size and the bytes written so far.
  static constexpr int kProgress = 1;
};

// (index, event, total, downloaded): index is the download's 1-based place in
// the process-wide list of downloads.
using DownloadCallback =
    std::function<void(int index, int event, long long total, long long downloaded)>;

}  // namespace pixora
