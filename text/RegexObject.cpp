#include "text/RegexObject.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdint>
#include <vector>

#include "text/CodePage.h"

namespace pixora {
namespace {

struct CodeDeleter {
  void operator()(pcre2_code_16* code) const { pcre2_code_free_16(code); }
};
struct CompileContextDeleter {
  void operator()(pcre2_compile_context_16* context) const {
    pcre2_compile_context_free_16(context);
  }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data_16* data) const { pcre2_match_data_free_16(data); }
};
using CodePtr = std::unique_ptr<pcre2_code_16, CodeDeleter>;
using CompileContextPtr = std::unique_ptr<pcre2_compile_context_16, CompileContextDeleter>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data_16, MatchDataDeleter>;

// One captured range in UTF-16 units; start == kUnset for a group that did not take part.
struct Span {
  size_t start;
  size_t end;
};
constexpr size_t kUnset = PCRE2_UNSET;

uint32_t CompileOptions(const RegexFlags& flags) {
  // No UTF or UCP mode: the engine works on UTF-16 units, and \w and case
  // folding stay ASCII. Script-style \uHHHH escapes; unset back-references
  // match empty as in script engines.
  uint32_t options = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF;
  if (flags.rule == CaseRule::Insensitive) options |= PCRE2_CASELESS;
  // Without multi-line mode "$" means the very end, not "before a final newline".
  options |= flags.multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  return options;
}

CodePtr Compile(const std::u16string& pattern, const RegexFlags& flags) {
  CompileContextPtr context(pcre2_compile_context_create_16(nullptr));
  if (!context) return nullptr;
  // CR and LF each end a line, as for the scripting engine.
  pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  return CodePtr(pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(),
                                  CompileOptions(flags), &error, &offset, context.get()));
}

}  // namespace

struct RegexObject::State {
  std::string pattern;
  bool valid = false;  // the pattern compiled and the subject was searched
  std::u16string subject;
  std::vector<uint32_t> byte_offsets;  // byte offset of each UTF-16 unit, plus the end
  std::vector<std::vector<Span>> matches;

  std::string Text(const Span& span) const {
    if (span.start == kUnset) return {};
    return CodePage::Utf16ToGbk(
        std::u16string_view(subject).substr(span.start, span.end - span.start));
  }

  // Group `group` (0: the whole match) of the 1-based match `match_index`.
  std::string Read(int match_index, size_t group, int* position) const {
    if (position != nullptr) *position = -1;
    if (match_index < 1 || static_cast<size_t>(match_index) > matches.size()) return {};
    const std::vector<Span>& match = matches[match_index - 1];
    if (group >= match.size()) return {};
    const Span& span = match[group];
    if (position != nullptr)
      *position =
          static_cast<int>(byte_offsets[span.start == kUnset ? match[0].start : span.start]);
    return Text(span);
  }

  void AppendReplacement(std::u16string& out, std::u16string_view replacement,
                         const std::vector<Span>& match) const;
};

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

void RegexObject::State::AppendReplacement(std::u16string& out, std::u16string_view replacement,
                                           const std::vector<Span>& match) const {
  const std::u16string_view whole(subject);
  const auto append_span = [&](const Span& span) {
    if (span.start != kUnset) out.append(whole.substr(span.start, span.end - span.start));
  };
  const size_t groups = match.size() - 1;
  for (size_t i = 0; i < replacement.size(); ++i) {
    const char16_t c = replacement[i];
    if (c != u'$' || i + 1 >= replacement.size()) {
      out += c;
      continue;
    }
    const char16_t next = replacement[i + 1];
    if (next == u'$') {
      out += u'$';
      ++i;
    } else if (next == u'&') {
      append_span(match[0]);
      ++i;
    } else if (next == u'`') {
      out.append(whole.substr(0, match[0].start));
      ++i;
    } else if (next == u'\'') {
      out.append(whole.substr(match[0].end));
      ++i;
    } else if (IsDigit(next)) {
      // Two digits when that group exists, else one digit when it exists, else literal.
      size_t number = next - u'0';
      size_t used = 1;
      if (i + 2 < replacement.size() && IsDigit(replacement[i + 2])) {
        const size_t two = number * 10 + (replacement[i + 2] - u'0');
        if (two >= 1 && two <= groups) {
          number = two;
          used = 2;
        }
      }
      if (number >= 1 && number <= groups) {
        append_span(match[number]);
        i += used;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
}

RegexObject::RegexObject() : state_(std::make_unique<State>()) {}
RegexObject::~RegexObject() = default;

bool RegexObject::Search(std::string_view pattern, std::string_view subject,
                         const RegexFlags& flags) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.pattern =
      flags.quote_placeholder ? ReplaceAll(pattern, kQuotePlaceholder, "\"") : std::string(pattern);
  CodePtr code = Compile(CodePage::GbkToUtf16(s.pattern), flags);
  if (!code) return false;
  MatchDataPtr data(pcre2_match_data_create_from_pattern_16(code.get(), nullptr));
  if (!data) return false;

  s.subject = CodePage::GbkToUtf16(subject);
  const auto* units = reinterpret_cast<PCRE2_SPTR16>(s.subject.data());
  const size_t length = s.subject.size();
  size_t start = 0;
  while (start <= length) {
    const int rc = pcre2_match_16(code.get(), units, length, start, 0, data.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {  // resource limits and the like: no trustworthy result
      s.matches.clear();
      return false;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
    const uint32_t pairs = pcre2_get_ovector_count_16(data.get());
    std::vector<Span> match(pairs);
    for (uint32_t g = 0; g < pairs; ++g) match[g] = {ovector[2 * g], ovector[2 * g + 1]};
    // Groups above the highest one that matched are unset.
    for (uint32_t g = static_cast<uint32_t>(rc); g < pairs; ++g) match[g] = {kUnset, kUnset};
    const Span whole = match[0];
    s.matches.push_back(std::move(match));
    if (!flags.global) break;
    // After an empty match the search goes on one unit further, as script engines do.
    start = whole.end > whole.start ? whole.end : whole.end + 1;
  }

  s.byte_offsets.resize(length + 1);
  uint32_t offset = 0;
  for (size_t i = 0; i < length; ++i) {
    s.byte_offsets[i] = offset;
    offset += s.subject[i] < 0x80 ? 1 : 2;
  }
  s.byte_offsets[length] = offset;
  s.valid = true;
  return true;
}

std::string RegexObject::GetPattern() const {
  return state_->pattern;
}

std::string RegexObject::ReplaceMatches(std::string_view replacement) const {
  const State& s = *state_;
  if (!s.valid) return {};
  const std::u16string wide = CodePage::GbkToUtf16(replacement);
  std::u16string out;
  out.reserve(s.subject.size());
  size_t copied = 0;
  for (const std::vector<Span>& match : s.matches) {
    out.append(s.subject, copied, match[0].start - copied);
    s.AppendReplacement(out, wide, match);
    copied = match[0].end;
  }
  out.append(s.subject, copied);
  return CodePage::Utf16ToGbk(out);
}

int RegexObject::MatchCount() const {
  return static_cast<int>(state_->matches.size());
}

std::string RegexObject::MatchText(int index, int* position) const {
  return state_->Read(index, 0, position);
}

std::string RegexObject::SubMatchText(int match_index, int sub_index, int* position) const {
  if (sub_index < 1) {
    if (position != nullptr) *position = -1;
    return {};
  }
  return state_->Read(match_index, static_cast<size_t>(sub_index), position);
}

int RegexObject::SubMatchCount() const {
  const State& s = *state_;
  if (s.matches.empty()) return 0;
  return static_cast<int>(s.matches.front().size()) - 1;
}

}  // namespace pixora
