#pragma once
// Fills a JSON document from a web address.

#include <string_view>

#include "text/JsonDocument.h"

namespace pixora {

// HTTP GET of the address, then the body is parsed (UTF-8 with or without
// BOM, or GBK). Any failure leaves the document empty.
void LoadJsonDocument(JsonDocument& document, std::string_view address);

}  // namespace pixora
