#pragma once
// Conversions between the program's GBK texts and the encodings at its edges
// (Qt strings, UTF-8 file-system paths, JSON, web pages).

#include <optional>
#include <string>
#include <string_view>

namespace pixora {

class CodePage {
 public:
  // Characters that the target cannot hold, and malformed input, become "?".
  static std::string GbkToUtf8(std::string_view gbk);
  static std::string Utf8ToGbk(std::string_view utf8);
  static std::u16string GbkToUtf16(std::string_view gbk);
  static std::string Utf16ToGbk(std::u16string_view utf16);

  // Whether the bytes are well-formed UTF-8 (pure ASCII is).
  [[nodiscard]] static bool IsUtf8(std::string_view bytes);

  // Converts between two iconv character-set names. Unknown names give nullopt;
  // unconvertible characters become the target's "?".
  [[nodiscard]] static std::optional<std::string> Convert(std::string_view bytes, const char* from,
                                                          const char* to);
};

}  // namespace pixora
