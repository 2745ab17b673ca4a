// ScriptUnescape on arbitrary bytes: script-literal escapes, "%" escapes,
// line continuations, placeholders and invalid GBK.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/ScriptUnescape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)pixora::ScriptUnescape(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
