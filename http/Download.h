#pragma once
// One HTTP/1.0 GET of a picture address, with how it ended: the body whatever
// the status, and when it failed, why.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace pixora {

enum class DownloadOutcome {
  Ok,            // the whole body arrived (whatever the status)
  Stopped,       // the current task was asked to stop
  CutShort,      // the server answered, but the answer broke off or was no HTTP answer
  TooLarge,      // the body ran past DownloadLimits::max_bytes
  NoConnection,  // no server was reached: unusable address, unknown host, refused
  TimedOut,      // nothing moved for DownloadLimits::time_out
};

struct DownloadLimits {
  // A silent server must not hold a collection up for longer than this,
  // neither while connecting nor between two pieces of the answer.
  std::chrono::milliseconds time_out = std::chrono::seconds(30);
  std::size_t max_bytes = std::size_t{256} << 20;
};

struct [[nodiscard]] DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::NoConnection;
  // Body bytes that arrived, also those of a download that failed part-way.
  std::size_t byte_count = 0;
  // The whole body; empty unless the outcome is Ok, so that a cut picture is
  // never taken for a whole one.
  std::string bytes;

  bool ok() const { return outcome == DownloadOutcome::Ok; }
};

DownloadResult Download(std::string_view address, const DownloadLimits& limits = {});

}  // namespace pixora
