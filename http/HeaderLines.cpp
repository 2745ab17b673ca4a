#include "http/HeaderLines.h"

#include <algorithm>

#include "text/TextMarkers.h"

namespace pixora {
namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<std::string_view> SplitCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find("\r\n", from);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char x, char y) { return Fold(x) == Fold(y); }) != text.end() ||
         part.empty();
}

std::string ResponseCookies(std::string_view headers) {
  std::string cookies;
  for (std::string_view line : SplitCrLf(headers)) {
    if (TextBefore(line, ": ") != "Set-Cookie") continue;
    std::string cookie;
    if (line.find(';') != std::string_view::npos) {
      cookie = TextBetween(line, "Set-Cookie:", ";");
    } else {
      cookie = MultiReplace(line, {{"Set-Cookie:", ""}}, {.rule = CaseRule::Insensitive});
    }
    cookies += TrimSpaces(cookie);
    cookies += "; ";
  }
  if (cookies.ends_with("; ")) cookies.resize(cookies.size() - 2);
  return cookies;
}

std::string ResponseLocation(std::string_view headers) {
  std::string location;
  for (std::string_view line : SplitCrLf(headers)) {
    if (line.size() >= 10 && EqualsNoCase(line.substr(0, 10), "Location: ")) {
      location = std::string(line.substr(10));
    }
  }
  return location;
}

}  // namespace pixora
