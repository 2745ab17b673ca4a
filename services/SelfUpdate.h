#pragma once
// The update offer and the download of a new program file beside the running
// one, with its progress on the start-up window and a button that starts it.

#include <mutex>
#include <string>
#include <string_view>

#include "http/SegmentedDownloader.h"
#include "services/ServiceContext.h"

namespace pixora {

class SelfUpdate {
 public:
  explicit SelfUpdate(const ServiceContext& context);

  // Reads the version file from `update_base`, offers the update and, on OK,
  // starts the download. Returns once the download has started (or not).
  void UpdateCheck(std::string_view update_base);
  // The download's progress report (see SegmentedDownloader).
  void UpdateProgress(int index, int event, long long total, long long downloaded);
  // The "打开最新版" button: starts the new program, then closes the start-up
  // window after two seconds.
  void OnOpenClicked();

  // Where the new program goes; empty until an update was accepted.
  std::string new_program_path() const;

  // The progress line for `downloaded` of `total` bytes (GBK).
  static std::string ProgressText(long long downloaded, long long total);
  // Whether a version file's "文件名" may name the new program: a bare file
  // name, nothing that leads out of the program folder.
  static bool IsBareFileName(std::string_view name);

 private:
  // Verifies and names the downloaded file; false when it cannot be used.
  bool Finish();
  void EndSteps(int event);

  const ServiceContext& context_;
  SegmentedDownloader downloader_;
  mutable std::mutex mutex_;
  std::string new_program_path_;
  std::string part_path_;
  std::string expected_sha256_;
  std::string file_name_;
};

}  // namespace pixora
