#pragma once

#include <array>
#include <string_view>

namespace pixora {

// The request verb for a method index; indexes outside 0..7 mean "GET".
inline std::string_view RequestVerb(int method) {
  static constexpr std::array<std::string_view, 8> kVerbs = {
      "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return method >= 0 && method < static_cast<int>(kVerbs.size()) ? kVerbs[method] : kVerbs[0];
}

}  // namespace pixora
