#pragma once

#include <string>
#include <string_view>

namespace pixora {

// One HTTP/1.0 GET of a picture address; the body whatever the status, empty
// on failure (or the bytes read before a broken transfer).
std::string SimpleDownload(std::string_view address);

}  // namespace pixora
