// The marker helpers on arbitrary texts and markers. Besides memory safety,
// FindText is checked against a character walk written here, and
// ExtractAllBetween against the step-by-step extraction built on FindText.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/TextMarkers.h"

namespace {

using pixora::CaseRule;
constexpr size_t npos = std::string_view::npos;

unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

bool MatchesAt(std::string_view text, size_t at, std::string_view sought, CaseRule rule) {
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

size_t SlowFind(std::string_view text, std::string_view sought, size_t from, CaseRule rule) {
  if (sought.empty()) return npos;
  for (size_t p = from; p + sought.size() <= text.size();
       p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1)
    if (MatchesAt(text, p, sought, rule)) return p;
  return npos;
}

std::vector<std::string> SlowExtract(std::string_view text, std::string_view left,
                                     std::string_view right, const pixora::ExtractOptions& o) {
  std::vector<std::string> out;
  size_t used = 0;
  size_t pos = o.start == 0 ? 0 : o.start - 1;
  for (;;) {
    const size_t at = pixora::FindText(text, left, pos, o.rule);
    if (at == npos) break;
    pos = at + left.size();
    const size_t end = pixora::FindText(text, right, pos, o.rule);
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

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const CaseRule rule = in.ConsumeBool() ? CaseRule::Insensitive : CaseRule::Sensitive;
  const std::string left = in.ConsumeRandomLengthString(8);
  const std::string right = in.ConsumeRandomLengthString(8);
  const size_t start = in.ConsumeIntegralInRange<size_t>(0, 64);
  pixora::ExtractOptions options{.rule = rule,
                                 .max_length = in.ConsumeIntegralInRange<size_t>(0, 32),
                                 .prefix = in.ConsumeRandomLengthString(4),
                                 .suffix = in.ConsumeRandomLengthString(4),
                                 .include_left = in.ConsumeBool(),
                                 .include_right = in.ConsumeBool(),
                                 .start = start};
  if (in.ConsumeBool()) options.output_budget = in.ConsumeIntegralInRange<size_t>(0, 4096);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const size_t from = start <= text.size() ? start : text.size();
  Check(pixora::FindText(text, left, from, rule) == SlowFind(text, left, from, rule));
  Check(pixora::FindText(text, right, 0, rule) == SlowFind(text, right, 0, rule));

  std::vector<std::string> items;
  const size_t count = pixora::ExtractAllBetween(text, left, right, items, options);
  Check(count == items.size());
  size_t total = 0;
  for (const std::string& item : items) total += item.size();
  Check(total <= options.output_budget);
  // The reference is quadratic: long texts check memory safety only.
  if (text.size() <= 2048) Check(items == SlowExtract(text, left, right, options));

  (void)pixora::TextBetween(text, left, right, start, rule);
  (void)pixora::TextBefore(text, left, start, rule);
  Check(pixora::CountOccurrences(text, left, rule) >= 0);
  (void)pixora::RemoveMarkedSections(text, left, right, pixora::MarkerMode::Remove);
  (void)pixora::RemoveMarkedSections(text, left, right, pixora::MarkerMode::Keep);
  (void)pixora::MultiReplace(
      text, {{left, right}, {right, options.prefix}},
      {.count = static_cast<int>(options.max_length) - 1, .start = start, .rule = rule});
  (void)pixora::ReplaceAll(text, left, right);
  (void)pixora::SanitizeFileName(text);
  (void)pixora::TrimSpaces(text);
  for (std::string_view piece : pixora::SplitText(text, left))
    Check(piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size());
  Check(pixora::SameText(text, text, rule));
  (void)pixora::ContainsText(text, right, rule);
  return 0;
}
