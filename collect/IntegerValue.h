#pragma once
// Small text conversions shared by the collections.

#include <string>
#include <string_view>
#include <vector>

namespace pixora {

// The integer at the start of a text (optional blanks and sign, then digits),
// clamped to the int range; 0 for an empty or non-numeric text.
int IntegerValue(std::string_view text);

// Splits at every CR LF; an empty text gives no lines and nothing follows a
// final CR LF.
std::vector<std::string> SplitCrLf(std::string_view text);

}  // namespace pixora
