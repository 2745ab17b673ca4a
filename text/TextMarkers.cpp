#include "text/TextMarkers.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "task/CurrentTask.h"

namespace pixora {
namespace {

constexpr size_t npos = std::string_view::npos;

bool IsLeadByte(unsigned char c) {
  return c >= 0x80;
}

unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool IsAsciiLetter(unsigned char c) {
  return FoldAscii(c) >= 'a' && FoldAscii(c) <= 'z';
}

// Case-insensitive comparison at `at`. Second bytes of two-byte characters are
// compared exactly: only ASCII characters fold.
bool EqualsFolded(const char* at, std::string_view sought) {
  for (size_t j = 0; j < sought.size(); ++j) {
    const auto a = static_cast<unsigned char>(at[j]);
    const auto b = static_cast<unsigned char>(sought[j]);
    if (IsLeadByte(b)) {
      if (a != b) return false;
      if (++j < sought.size() && at[j] != sought[j]) return false;
    } else if (FoldAscii(a) != FoldAscii(b)) {
      return false;
    }
  }
  return true;
}

// Remembers how far the text has been walked character by character, so that
// checking many candidate positions costs one walk over the text in total.
class BoundaryWalker {
 public:
  BoundaryWalker(std::string_view text, size_t from) : text_(text), next_(from) {}

  // Candidates must come in ascending order.
  bool IsBoundary(size_t pos) {
    while (next_ < pos) {
      // Eight ASCII bytes at once: each is a whole character.
      if (pos - next_ >= 8) {
        uint64_t word;
        std::memcpy(&word, text_.data() + next_, sizeof word);
        if ((word & 0x8080808080808080ull) == 0) {
          next_ += 8;
          continue;
        }
      }
      next_ += IsLeadByte(static_cast<unsigned char>(text_[next_])) ? 2 : 1;
    }
    return next_ == pos;
  }

 private:
  std::string_view text_;
  size_t next_;
};

// First byte position in [pos, last] where `sought` occurs, boundary or not.
size_t NextCandidate(std::string_view text, std::string_view sought, size_t pos, size_t last,
                     CaseRule rule) {
  if (rule == CaseRule::Sensitive) {
    const size_t hit = text.find(sought, pos);
    return hit <= last ? hit : npos;
  }
  const auto first = static_cast<unsigned char>(sought[0]);
  if (!IsAsciiLetter(first)) {
    while (pos <= last) {
      const void* found = std::memchr(text.data() + pos, first, last - pos + 1);
      if (found == nullptr) return npos;
      pos = static_cast<size_t>(static_cast<const char*>(found) - text.data());
      if (EqualsFolded(text.data() + pos, sought)) return pos;
      ++pos;
    }
    return npos;
  }
  const unsigned char lower = FoldAscii(first);
  for (; pos <= last; ++pos) {
    // (c | 0x20) == lower holds exactly for the two cases of the letter.
    if ((static_cast<unsigned char>(text[pos]) | 0x20) == lower &&
        EqualsFolded(text.data() + pos, sought))
      return pos;
  }
  return npos;
}

// Finds the right marker for ExtractAllBetween, whose searches start at
// ascending positions. A search from p finds the first match on a character
// boundary of the walk that starts at p. Walks that reach the same byte go on
// together, and of any three walks two have met, so two remembered walks
// cover every start: a start on a remembered walk, before the match found on
// it, gets that match again without a search. The search work stays linear in
// the text, however many left markers precede one right marker.
class RightMarkerFinder {
 public:
  RightMarkerFinder(std::string_view text, std::string_view right, CaseRule rule)
      : text_(text), right_(right), rule_(rule) {}

  size_t Find(size_t from) {
    for (std::optional<Walk>& walk : walks_) {
      if (!walk || !walk->walker.IsBoundary(from)) continue;
      if (walk->found == npos || walk->found >= from) return walk->found;
      walk->found = FindText(text_, right_, from, rule_);
      return walk->found;
    }
    // A start on neither walk: the two have met (or one is unused), so one can go.
    std::optional<Walk>& slot = walks_[0] ? walks_[1] : walks_[0];
    slot.emplace(Walk{BoundaryWalker(text_, from), FindText(text_, right_, from, rule_)});
    return slot->found;
  }

 private:
  struct Walk {
    BoundaryWalker walker;
    size_t found;  // the match from the walk's last search; npos: none up to the end
  };
  std::string_view text_;
  std::string_view right_;
  CaseRule rule_;
  std::optional<Walk> walks_[2];
};

size_t ZeroBased(size_t start) {
  return start == 0 ? 0 : start - 1;
}

std::string BetweenFrom(std::string_view text, std::string_view left, std::string_view right,
                        size_t from, CaseRule rule) {
  const size_t at = FindText(text, left, from, rule);
  if (at == npos) return {};
  const size_t value = at + left.size();
  const size_t end = FindText(text, right, value, rule);
  if (end == npos) return {};
  return std::string(text.substr(value, end - value));
}

// Replaces up to `count` occurrences (all when negative) found from `from`;
// each search continues after the previous replacement.
std::string ReplaceFrom(std::string_view text, std::string_view old_text, std::string_view new_text,
                        size_t from, int count, CaseRule rule) {
  if (old_text.empty() || count == 0 || from >= text.size()) return std::string(text);
  std::string out;
  size_t copied = 0;
  size_t pos = from;
  int done = 0;
  while (count < 0 || done < count) {
    const size_t hit = FindText(text, old_text, pos, rule);
    if (hit == npos) break;
    if (done == 0) out.reserve(text.size());
    out.append(text, copied, hit - copied);
    out.append(new_text);
    copied = pos = hit + old_text.size();
    ++done;
  }
  if (done == 0) return std::string(text);
  out.append(text, copied);
  return out;
}

}  // namespace

size_t FindText(std::string_view text, std::string_view sought, size_t from, CaseRule rule) {
  if (sought.empty() || from > text.size() || sought.size() > text.size() - from) return npos;
  const size_t last = text.size() - sought.size();
  BoundaryWalker walker(text, from);
  size_t pos = from;
  while (pos <= last) {
    const size_t hit = NextCandidate(text, sought, pos, last, rule);
    if (hit == npos) return npos;
    if (walker.IsBoundary(hit)) return hit;
    pos = hit + 1;
  }
  return npos;
}

bool ContainsText(std::string_view text, std::string_view sought, CaseRule rule) {
  return FindText(text, sought, 0, rule) != npos;
}

bool SameText(std::string_view a, std::string_view b, CaseRule rule) {
  if (a.size() != b.size()) return false;
  return rule == CaseRule::Sensitive ? a == b : EqualsFolded(a.data(), b);
}

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t hit = FindText(text, separator, pos);
    if (hit == npos) {
      pieces.push_back(text.substr(pos));
      break;
    }
    pieces.push_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  return pieces;
}

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        size_t start, CaseRule rule) {
  const std::string quote = "\"";
  return BetweenFrom(text, ReplaceAll(left, kQuotePlaceholder, quote),
                     ReplaceAll(right, kQuotePlaceholder, quote), ZeroBased(start), rule);
}

std::string TextBefore(std::string_view text, std::string_view marker, size_t start,
                       CaseRule rule) {
  const size_t at = FindText(text, marker, ZeroBased(start), rule);
  if (at == npos) return {};
  return std::string(text.substr(0, at));
}

int CountOccurrences(std::string_view text, std::string_view sought, CaseRule rule) {
  int count = 0;
  for (size_t at = FindText(text, sought, 0, rule); at != npos;
       at = FindText(text, sought, at + sought.size(), rule))
    ++count;
  return count;
}

std::string RemoveMarkedSections(std::string_view text, std::string_view left,
                                 std::string_view right, MarkerMode mode) {
  std::string current(text);
  const int rounds = CountOccurrences(current, left, CaseRule::Insensitive);
  const std::string both = std::string(left) + std::string(right);
  size_t from = 0;
  for (int i = 0; i < rounds; ++i) {
    // The value is found the way TextBetween finds it ("#引号" in a marker is a
    // double quote); the section replaced is built from the markers as given.
    const std::string value = TextBetween(current, left, right, from + 1, CaseRule::Sensitive);
    const std::string section = std::string(left) + value + std::string(right);
    std::string next = ReplaceFrom(current, section, mode == MarkerMode::Keep ? both : "", 0, 1,
                                   CaseRule::Sensitive);
    size_t next_from = from;
    if (mode == MarkerMode::Keep) {
      // The round's replacement stands even when the kept markers are not
      // found again from the position: the position then stays.
      const size_t at = FindText(next, both, from);
      if (at != npos) next_from = at + both.size();
    }
    // A round that changes nothing repeats itself: the remaining ones would too.
    if (next == current && next_from == from) break;
    current = std::move(next);
    from = next_from;
  }
  return current;
}

size_t ExtractAllBetween(std::string_view text, std::string_view left, std::string_view right,
                         std::vector<std::string>& out, const ExtractOptions& options) {
  out.clear();
  RightMarkerFinder right_finder(text, right, options.rule);
  const size_t marker_bytes = (options.include_left ? left.size() : 0) + options.prefix.size() +
                              options.suffix.size() + (options.include_right ? right.size() : 0);
  size_t used = 0;  // bytes of the items kept so far
  size_t pos = ZeroBased(options.start);
  for (;;) {
    const size_t at = FindText(text, left, pos, options.rule);
    if (at == npos) break;
    pos = at + left.size();
    const size_t end = right_finder.Find(pos);
    if (end == npos) break;
    // The size decides before any byte is copied, so that dropped items cost nothing.
    const size_t size = marker_bytes + (end - pos);
    if (options.max_length == 0 || size < options.max_length) {
      if (size > options.output_budget - used) break;
      std::string item;
      item.reserve(size);
      if (options.include_left) item.append(left);
      item.append(options.prefix);
      item.append(text, pos, end - pos);
      item.append(options.suffix);
      if (options.include_right) item.append(right);
      out.push_back(std::move(item));
      used += size;
    }
    // Keeps the window responsive during long extractions; a stopped task ends here.
    bool go_on = true;
    for (int i = 0; i < 3; ++i) go_on = CurrentTask::ProcessPending() && go_on;
    if (!go_on) break;
  }
  return out.size();
}

std::string MultiReplace(std::string_view text, const std::vector<ReplacePair>& pairs,
                         const ReplaceOptions& options) {
  std::string current(text);
  for (const ReplacePair& pair : pairs)
    current = ReplaceFrom(current, pair.old_text, pair.new_text, ZeroBased(options.start),
                          options.count, options.rule);
  return current;
}

std::string ReplaceAll(std::string_view text, std::string_view old_text,
                       std::string_view new_text) {
  return ReplaceFrom(text, old_text, new_text, 0, -1, CaseRule::Sensitive);
}

std::string SanitizeFileName(std::string_view text) {
  static constexpr std::string_view kFullWidthComma = "，";
  std::string first = MultiReplace(
      text, {{"/", kFullWidthComma}, {"\\", kFullWidthComma}, {"*", ""}, {"?", ","}, {"\"", ","}});
  return MultiReplace(first, {{"<", ""}, {">", ""}, {"|", ","}});
}

std::string TrimSpaces(std::string_view text) {
  static constexpr std::string_view kFullWidthSpace = "\xA1\xA1";
  size_t begin = 0;
  size_t end = 0;  // end of the last character that is not a space
  bool leading = true;
  for (size_t pos = 0; pos < text.size();) {
    const bool wide = IsLeadByte(static_cast<unsigned char>(text[pos]));
    const size_t width = wide ? std::min<size_t>(2, text.size() - pos) : 1;
    const bool space = wide ? text.substr(pos, width) == kFullWidthSpace : text[pos] == ' ';
    if (!space) {
      if (leading) begin = pos;
      leading = false;
      end = pos + width;
    }
    pos += width;
  }
  if (leading) return {};
  return std::string(text.substr(begin, end - begin));
}

}  // namespace pixora
