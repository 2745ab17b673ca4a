#pragma once
// Fetches one large file over HTTP with several worker threads at once, each
// asking for its own 1 MiB byte range and writing it straight into the file.
// Progress, completion and failure arrive through a callback (see
// DownloadCallback.h); a download's threads belong to the task that started
// it, so a stop of that task ends them too.

#include <chrono>
#include <string>
#include <string_view>

#include "http/DownloadCallback.h"
#include "http/DownloadRequest.h"

namespace pixora {

struct SegmentedDownloadLimits {
  // Connecting, and any stretch in which no byte arrives, may last this long;
  // then the request fails (and with it the start or the download).
  std::chrono::seconds time_out{DownloadRequest::kTimeoutSeconds};
};

class SegmentedDownloader {
 public:
  explicit SegmentedDownloader(SegmentedDownloadLimits limits = {}) : limits_(limits) {}

  // Starts downloading `url` (GBK text) and returns at once. `save_path` (GBK,
  // "/" as separator) is updated to the file actually written: a path without
  // an extension names a folder and gets the file's name from the server's
  // Content-Location or from the address. At most `threads` workers run at
  // once (at least one, at most one per segment). Returns the download's
  // index (from 1, also passed to `callback`) or -1 when it could not start:
  // no answer, no Content-Length (the created, empty file is left), a file
  // that cannot be created, a thread that cannot be started.
  [[nodiscard]] int StartDownload(std::string_view url, std::string& save_path, int threads,
                                  DownloadCallback callback);
  // How many downloads this object has been asked to start.
  int downloads_started() const { return downloads_started_; }

  // Control of one running download by index: pause holds its workers after
  // their current chunk and starts no new ones, resume lets them go on, stop
  // ends it without a final callback. False when the index names no running
  // download or its state does not allow the change (only a running download
  // pauses, only a paused one resumes).
  [[nodiscard]] static bool Pause(int index);
  [[nodiscard]] static bool Resume(int index);
  [[nodiscard]] static bool Stop(int index);
  // The same for every running download.
  static void PauseAll();
  static void ResumeAll();
  static void StopAll();
  // Whether the download at `index` has not ended yet.
  static bool IsRunning(int index);

 private:
  SegmentedDownloadLimits limits_;
  int downloads_started_ = 0;
};

}  // namespace pixora
