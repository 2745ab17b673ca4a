// RegexObject with an arbitrary pattern, subject and flags; every accessor
// is read, including indexes outside the matches.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "text/RegexObject.h"

// Each flag is taken from the input by its own ConsumeBool, so one input fixes the case rule,
// multiline, global and placeholder quoting before the pattern, replacement and subject are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  pixora::RegexFlags flags;
  flags.rule = in.ConsumeBool() ? pixora::CaseRule::Insensitive : pixora::CaseRule::Sensitive;
  flags.multiline = in.ConsumeBool();
  flags.global = in.ConsumeBool();
  flags.quote_placeholder = in.ConsumeBool();
  const std::string pattern = in.ConsumeRandomLengthString(128);
  const std::string replacement = in.ConsumeRandomLengthString(32);
  const std::string subject = in.ConsumeRemainingBytesAsString();

  pixora::RegexObject regex;
  // When Search reports false, none of the accessors is read for this input.
  if (!regex.Search(pattern, subject, flags)) return 0;
  (void)regex.GetPattern();
  (void)regex.ReplaceMatches(replacement);
  const int matches = regex.MatchCount();
  const int groups = regex.SubMatchCount();
  // Indexes start at 0 and run one and two past the counts, so reads on both sides of the valid
  // range are made; the caps of 64 and 16 bound a run. For example, 3 matches and 1 group visit m
  // = 0..4 and g = 0..2.
  for (int m = 0; m <= matches + 1 && m < 64; ++m) {
    // One position variable receives the output of every MatchText and SubMatchText call in this
    // round.
    int position = 0;
    (void)regex.MatchText(m, &position);
    for (int g = 0; g <= groups + 1 && g < 16; ++g) (void)regex.SubMatchText(m, g, &position);
  }
  return 0;
}
