#pragma once
// Fills a JSON document from a web address.

#include <string_view>

#include "text/JsonDocument.h"

namespace pixora {

struct JsonLoadLimits {
  // Connecting, and any stretch in which no byte arrives; below 1: 30 seconds.
  int timeout_seconds = 0;
};

// HTTP GET of the address, then the body of the answer, whatever its status,
// is parsed (UTF-8 with or without BOM, or GBK). No answer, a body cut short or
// a body that is not JSON leaves the document empty.
void LoadJsonDocument(JsonDocument& document, std::string_view address,
                      const JsonLoadLimits& limits = {});

}  // namespace pixora
