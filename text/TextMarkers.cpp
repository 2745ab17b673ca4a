#include "text/TextMarkers.h"

#include <cstdint>
#include <cstring>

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
    const std::string value = BetweenFrom(current, left, right, from, CaseRule::Sensitive);
    const std::string section = std::string(left) + value + std::string(right);
    std::string next = ReplaceFrom(current, section, mode == MarkerMode::Keep ? both : "", 0, 1,
                                   CaseRule::Sensitive);
    size_t next_from = from;
    if (mode == MarkerMode::Keep) {
      const size_t at = FindText(next, both, from);
      if (at == npos) break;
      next_from = at + both.size();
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
  size_t pos = ZeroBased(options.start);
  for (;;) {
    const size_t at = FindText(text, left, pos, options.rule);
    if (at == npos) break;
    pos = at + left.size();
    const size_t end = FindText(text, right, pos, options.rule);
    if (end == npos) break;
    std::string item;
    item.reserve(left.size() + options.prefix.size() + (end - pos) + options.suffix.size() +
                 right.size());
    if (options.include_left) item.append(left);
    item.append(options.prefix);
    item.append(text, pos, end - pos);
    item.append(options.suffix);
    if (options.include_right) item.append(right);
    if (options.max_length == 0 || item.size() < options.max_length) out.push_back(std::move(item));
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
