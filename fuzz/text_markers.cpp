// The marker helpers on arbitrary texts and markers. Besides memory safety,
// FindText is checked against a character walk written here, and
// ExtractAllBetween against the step-by-step extraction built on FindText.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/text_MarkerReference.h"
#include "text/TextMarkers.h"

namespace {

using pixora::CaseRule;
using pixora::reference::SlowFind;

// The step-by-step extraction, built on the real FindText.
std::vector<std::string> SlowExtract(std::string_view text, std::string_view left,
                                     std::string_view right, const pixora::ExtractOptions& o) {
  // FindText is checked against SlowFind on its own below; passing the real FindText to the
  // reference here means a mismatch in ExtractAllBetween points at the extraction steps rather
  // than at the search.
  return pixora::reference::SlowExtract(
      text, left, right, o, [](std::string_view t, std::string_view s, size_t from, CaseRule r) {
        return pixora::FindText(t, s, from, r);
      });
}

// Aborting turns a failed property into a crash that libFuzzer records together with its input.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const CaseRule rule = in.ConsumeBool() ? CaseRule::Insensitive : CaseRule::Sensitive;
  const std::string left = in.ConsumeRandomLengthString(8);
  const std::string right = in.ConsumeRandomLengthString(8);
  // Start may lie past the end of the text, which is where several helpers below are probed.
  const size_t start = in.ConsumeIntegralInRange<size_t>(0, 64);
  pixora::ExtractOptions options{.rule = rule,
                                 .max_length = in.ConsumeIntegralInRange<size_t>(0, 32),
                                 .prefix = in.ConsumeRandomLengthString(4),
                                 .suffix = in.ConsumeRandomLengthString(4),
                                 .include_left = in.ConsumeBool(),
                                 .include_right = in.ConsumeBool(),
                                 .start = start};
  // Half the runs leave output_budget at its default, so the budget check also covers that
  // default.
  if (in.ConsumeBool()) options.output_budget = in.ConsumeIntegralInRange<size_t>(0, 4096);
  const std::string text = in.ConsumeRemainingBytesAsString();

  // FindText is compared only at a clamped position: with start 40 and a text of 10 bytes, the
  // search begins at 10.
  const size_t from = start <= text.size() ? start : text.size();
  Check(pixora::FindText(text, left, from, rule) == SlowFind(text, left, from, rule));
  // The right marker is searched from the beginning, so a second marker and offset are compared on
  // each run.
  Check(pixora::FindText(text, right, 0, rule) == SlowFind(text, right, 0, rule));

  std::vector<std::string> items;
  const size_t count = pixora::ExtractAllBetween(text, left, right, items, options);
  // The returned count must equal the number of items appended.
  Check(count == items.size());
  size_t total = 0;
  for (const std::string& item : items) total += item.size();
  // The combined length of all extracted items must stay within the budget.
  Check(total <= options.output_budget);
  // The reference is quadratic: long texts check memory safety only.
  if (text.size() <= 2048) Check(items == SlowExtract(text, left, right, options));

  (void)pixora::TextBetween(text, left, right, start, rule);
  (void)pixora::TextBefore(text, left, start, rule);
  // A count must never be negative, whatever the marker, including an empty one.
  Check(pixora::CountOccurrences(text, left, rule) >= 0);
  (void)pixora::RemoveMarkedSections(text, left, right, pixora::MarkerMode::Remove);
  (void)pixora::RemoveMarkedSections(text, left, right, pixora::MarkerMode::Keep);
  (void)pixora::MultiReplace(
      text, {{left, right}, {right, options.prefix}},
      {.count = static_cast<int>(options.max_length) - 1, .start = start, .rule = rule});
  (void)pixora::ReplaceAll(text, left, right);
  (void)pixora::SanitizeFileName(text);
  (void)pixora::TrimSpaces(text);
  // Every piece from SplitText must be a view that lies wholly inside the text.
  for (std::string_view piece : pixora::SplitText(text, left))
    Check(piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size());
  // A text compared with itself must be the same under either case rule.
  Check(pixora::SameText(text, text, rule));
  (void)pixora::ContainsText(text, right, rule);
  return 0;
}
