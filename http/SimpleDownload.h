#pragma once

#include <string>
#include <string_view>

namespace pixora {

// One HTTP/1.0 GET of a picture address; the body whatever the status. Empty
// for an empty or unusable address and for any failed transfer, a body that
// broke off midway included, so that a cut picture is never taken for a whole
// one. Download (http/Download.h) says why a download failed.
[[nodiscard]] std::string SimpleDownload(std::string_view address);

}  // namespace pixora
