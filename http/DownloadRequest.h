#pragma once
// What every request of a segmented download shares: the header lines sent
// as they stand, and how long a silent server is waited for.

#include <array>
#include <string_view>

namespace pixora {

struct DownloadRequest {
  static constexpr std::array<std::string_view, 4> kHeaderLines = {
      "Accept: */*",
      "Accept-Language: zh-cn",
      "Accept-Encoding: gzip, deflate",
      "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)",
  };
  // Connecting, and any stretch in which no byte arrives, may last this long
  // unless the downloader is given another time-out.
  static constexpr long kTimeoutSeconds = 30;
};

}  // namespace pixora
