#pragma once
// Checks an address given as GBK text and turns it into the form libcurl takes.

#include <optional>
#include <string>
#include <string_view>

namespace pixora {

struct RequestUrl {
  std::string url;  // ASCII: spaces, control and non-ASCII bytes percent-encoded (UTF-8)
  bool secure = false;

  // nullopt for anything but an absolute http:// or https:// address with a host.
  [[nodiscard]] static std::optional<RequestUrl> Prepare(std::string_view gbk_url);
};

// A proxy given as host:port in the form libcurl takes (an http:// address).
std::string ProxyUrl(std::string_view proxy);

}  // namespace pixora
