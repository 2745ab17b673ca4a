#pragma once
// Random search words: distinct GB2312 Chinese characters, one per line,
// appended to the search words box.

#include <cstdint>

#include "collect/CollectContext.h"

namespace pixora {

// The task behind the random words button.
void GenerateRandomWords(CollectContext& context);

// One byte of a random character, 0xB0..0xDA, from one counter reading.
unsigned char RandomWordByte(std::uint32_t counter);

}  // namespace pixora
