#pragma once

#include <string>
#include <string_view>

namespace pixora {

// Decodes bytes in a named character set (as web pages declare it; "unicode"
// is UTF-16LE) to GBK text. An unknown name gives the bytes unchanged.
std::string DecodeBytes(std::string_view bytes, std::string_view charset);

}  // namespace pixora
