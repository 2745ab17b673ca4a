#pragma once

#include <string>
#include <string_view>

namespace pixora {

// Script string-literal escapes followed by unescape of "%HH" and "%uHHHH",
// on a GBK text; characters GBK cannot hold become "?".
std::string ScriptUnescape(std::string_view text);

}  // namespace pixora
