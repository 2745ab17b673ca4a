#pragma once
// Request verbs and how libcurl is told them. Private to http/.

#include <curl/curl.h>

#include <array>
#include <string>
#include <string_view>

namespace pixora {

// The request verb for a method index; indexes outside 0..7 mean "GET".
inline std::string_view RequestVerb(int method) {
  static constexpr std::array<std::string_view, 8> kVerbs = {
      "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return method >= 0 && method < static_cast<int>(kVerbs.size()) ? kVerbs[method] : kVerbs[0];
}

// Sets the verb and the body of a request; `body` must outlive the transfer.
// A POST keeps libcurl's redirect rules (it becomes a GET after 301-303).
void ApplyRequestMethod(CURL* easy, std::string_view verb, const std::string& body);

}  // namespace pixora
