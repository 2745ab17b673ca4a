/*
 * Percent-encodes text byte by byte, after turning it from GBK into UTF-8 when as_utf8 is set.
 * Digits, ASCII letters, '-' and '.' (and, with keep_marks, ' ( ) *) are copied, a space becomes
 * '+', and every other byte becomes % and two uppercase hex digits.
 */
#include "http/UrlEncode.h"

#include "text/CodePage.h"

namespace pixora {
namespace {

bool IsKeptAsIs(unsigned char c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

bool IsMark(unsigned char c) {
  return c >= 0x27 && c <= 0x2A;
}  // ' ( ) *

}  // namespace

std::string UrlEncode(std::string_view text, const UrlEncodeOptions& options) {
  std::string utf8;
  std::string_view bytes = text;
  if (options.as_utf8) {
    utf8 = CodePage::GbkToUtf8(text);
    bytes = utf8;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Zero bytes are dropped rather than encoded as %00.
    if (c == 0) continue;
    if (IsKeptAsIs(c) || (options.keep_marks && IsMark(c))) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high nibble comes first, so byte 0xC4 gives kHex[12] and kHex[4], that is "%C4".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace pixora
