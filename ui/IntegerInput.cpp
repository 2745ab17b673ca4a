#include "ui/IntegerInput.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace pixora {

bool IntegerInput::AcceptsTypedCharacter(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return true;
  return (ch >= U'0' && ch <= U'9') || ch == U'-';
}

std::string IntegerInput::Normalise(std::string_view text) {
  const std::string copy(text);                               // strtoll needs a terminated string
  long long value = std::strtoll(copy.c_str(), nullptr, 10);  // saturates on overflow
  constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  if (value < kMin) value = kMin;
  if (value > kMax) value = kMax;
  return value == 0 ? std::string() : std::to_string(value);
}

}  // namespace pixora
