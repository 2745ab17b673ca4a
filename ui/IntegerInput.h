#pragma once
// Rules of an edit box that takes integer input: which typed characters it
// accepts, and how its text is normalised when it loses the input focus.

#include <string>
#include <string_view>

namespace pixora {

class IntegerInput {
 public:
  // Digits and "-" are accepted; control characters (Backspace, Tab, Enter,
  // Ctrl combinations) pass; every other character is refused.
  static bool AcceptsTypedCharacter(char32_t ch);
  // The text read as an integer (IntegerValue: leading blanks, a sign and the
  // digits up to the first other character, clamped to the 32-bit range) and
  // written back in decimal; a result of 0 gives "".
  static std::string Normalise(std::string_view text);
};

}  // namespace pixora
