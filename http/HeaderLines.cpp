/*
 * Scans a header block split at CR LF. Cookies are gathered from every matching line, while the
 * Location and named-header lookups overwrite on each match, so the last one wins.
 */
#include "http/HeaderLines.h"

#include "text/TextMarkers.h"

namespace pixora {
std::string ResponseCookies(std::string_view headers) {
  std::string cookies;
  for (std::string_view line : SplitText(headers, "\r\n")) {
    if (TextBefore(line, ": ") != "Set-Cookie") continue;
    std::string cookie;
    // With attributes, the cookie is the text between the name and the first ";": "Set-Cookie:
    // a=1; path=/" gives "a=1".
    if (line.find(';') != std::string_view::npos) {
      cookie = TextBetween(line, "Set-Cookie:", ";");
    } else {
      cookie = MultiReplace(line, {{"Set-Cookie:", ""}}, {.rule = CaseRule::Insensitive});
    }
    cookies += TrimSpaces(cookie);
    cookies += "; ";
  }
  // Drops the separator after the last cookie: "a=1; b=2; " becomes "a=1; b=2".
  if (cookies.ends_with("; ")) cookies.resize(cookies.size() - 2);
  return cookies;
}

std::string ResponseLocation(std::string_view headers) {
  std::string location;
  for (std::string_view line : SplitText(headers, "\r\n")) {
    if (line.size() >= 10 && SameText(line.substr(0, 10), "Location: ", CaseRule::Insensitive)) {
      location = std::string(line.substr(10));
    }
  }
  return location;
}

std::optional<std::string> ResponseHeader(std::string_view headers, std::string_view name) {
  std::optional<std::string> value;
  for (std::string_view line : SplitText(headers, "\r\n")) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (SameText(TrimSpaces(line.substr(0, colon)), name, CaseRule::Insensitive))
      value = TrimSpaces(line.substr(colon + 1));
  }
  return value;
}

}  // namespace pixora
