/*
 * Returns the body of a Download, or an empty string when that download is not ok.
 */
#include "http/SimpleDownload.h"

#include <utility>

#include "http/Download.h"

namespace pixora {

std::string SimpleDownload(std::string_view address) {
  DownloadResult result = Download(address);
  return result.ok() ? std::move(result.bytes) : std::string();
}

}  // namespace pixora
