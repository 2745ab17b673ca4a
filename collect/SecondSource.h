#pragma once
// Second wallpaper service: tops up a word that the first service found only
// one to three pictures for, all addresses in one answer.

#include <string>

#include "collect/CollectContext.h"
#include "text/JsonDocument.h"

namespace pixora {

// Saves the word's pictures as folder + "/" + word + "_" + k + ".jpg";
// `document` is the keyword run's document, parsed anew here.
void CollectSecondSource(CollectContext& context, const std::string& word,
                         const std::string& folder, JsonDocument& document);

}  // namespace pixora
