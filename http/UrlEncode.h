#pragma once

#include <string>
#include <string_view>

namespace pixora {

struct UrlEncodeOptions {
  bool keep_marks = false;  // copy ' ( ) * unencoded
  bool as_utf8 = false;     // encode the UTF-8 bytes of the text instead of its GBK bytes
};

std::string UrlEncode(std::string_view text, const UrlEncodeOptions& options = {});

}  // namespace pixora
