#pragma once
// Keyword wallpaper collection: the words of the search box, one folder per
// word in the save folder, one request per match.

#include <string>
#include <string_view>

#include "collect/CollectContext.h"

namespace pixora {

// The task behind the keyword download button.
void CollectByKeywords(CollectContext& context);

// Drops one leading and one trailing CR LF and collapses empty lines.
std::string TidySearchWords(std::string_view text);

// 0 for an empty text, else the number of LF bytes + 1.
int CountLines(std::string_view text);

// save folder + "/" + word, without doubling a trailing "/".
std::string KeywordFolder(std::string_view save_folder, std::string_view word);

}  // namespace pixora
