/*
 * Applies the integer edit-box rules: control characters and DEL always pass, otherwise only
 * digits and minus, and normalising turns a zero value into empty text.
 */
#include "ui/IntegerInput.h"

#include "text/IntegerValue.h"

namespace pixora {

bool IntegerInput::AcceptsTypedCharacter(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return true;
  return (ch >= U'0' && ch <= U'9') || ch == U'-';
}

std::string IntegerInput::Normalise(std::string_view text) {
  const int value = IntegerValue(text);
  return value == 0 ? std::string() : std::to_string(value);
}

}  // namespace pixora
