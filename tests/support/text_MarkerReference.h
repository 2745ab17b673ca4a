#pragma once
// Slow, obviously right versions of the marker search and of ExtractAllBetween,
// for the tests and the fuzz target to hold the real ones against.

#include <string>
#include <string_view>
#include <vector>

#include "text/TextMarkers.h"

namespace pixora::reference {

inline constexpr size_t npos = std::string_view::npos;

inline unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Whether `sought` stands at `at`: bytes of two-byte characters of `sought`
// compare exactly, ASCII letters fold when the rule ignores case.
inline bool MatchesAt(std::string_view text, size_t at, std::string_view sought, CaseRule rule) {
  for (size_t j = 0; j < sought.size(); ++j) {
    const auto a = static_cast<unsigned char>(text[at + j]);
    const auto b = static_cast<unsigned char>(sought[j]);
    if (b >= 0x80) {
      if (a != b) return false;
      if (j + 1 < sought.size() && text[at + j + 1] != sought[j + 1]) return false;
      ++j;
    } else if (rule == CaseRule::Insensitive ? Lower(a) != Lower(b) : a != b) {
      return false;
    }
  }
  return true;
}

// The first match on a character boundary, walking characters from `from`.
inline size_t SlowFind(std::string_view text, std::string_view sought, size_t from, CaseRule rule) {
  if (sought.empty()) return npos;
  for (size_t p = from; p + sought.size() <= text.size();
       p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1)
    if (MatchesAt(text, p, sought, rule)) return p;
  return npos;
}

using FindFunction = size_t (*)(std::string_view, std::string_view, size_t, CaseRule);

// The extraction step by step, searching anew with `find` for every marker,
// then cut to the items that fit the budget together.
inline std::vector<std::string> SlowExtract(std::string_view text, std::string_view left,
                                            std::string_view right, const ExtractOptions& o,
                                            FindFunction find = SlowFind) {
  std::vector<std::string> out;
  size_t used = 0;
  size_t pos = o.start == 0 ? 0 : o.start - 1;
  for (;;) {
    const size_t at = find(text, left, pos, o.rule);
    if (at == npos) break;
    pos = at + left.size();
    const size_t end = find(text, right, pos, o.rule);
    if (end == npos) break;
    std::string item = (o.include_left ? std::string(left) : "") + o.prefix +
                       std::string(text.substr(pos, end - pos)) + o.suffix +
                       (o.include_right ? std::string(right) : "");
    if (o.max_length != 0 && item.size() >= o.max_length) continue;
    if (used + item.size() > o.output_budget) break;
    used += item.size();
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace pixora::reference
