#pragma once

#include <string_view>

namespace pixora {

// The integer at the start of a text (optional blanks and sign, then digits),
// clamped to the int range; 0 for an empty or non-numeric text.
int IntegerValue(std::string_view text);

}  // namespace pixora
