#pragma once
// The two requests a download makes before it starts: the size of the file
// and, for a save path that names a folder, the file's name. Neither reads a
// body. Addresses are GBK texts; `time_out` limits connecting and any
// stretch of silence.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pixora {

class DownloadProbe {
 public:
  // The announced length of the file, 0 when the answer has none; nullopt
  // when no answer came (unusable address, no connection, a stop).
  static std::optional<long long> Size(std::string_view url, std::chrono::seconds time_out);
  // The name from the Content-Location of the address's own answer
  // (redirects are not followed), else from the address.
  static std::string FileName(std::string_view url, std::chrono::seconds time_out);
};

}  // namespace pixora
