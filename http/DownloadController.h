#pragma once
// The controller thread of a segmented download: hands out the segments one
// at a time to at most `threads` workers, waits for them all, then closes the
// file and makes the final report.

#include <memory>

namespace pixora {

class DownloadTask;

class DownloadController {
 public:
  // Runs on the controller's own thread until the download has ended.
  static void Run(const std::shared_ptr<DownloadTask>& task);
};

}  // namespace pixora
