#pragma once
// Cookie texts: name=value items separated by "; ".

#include <string>
#include <string_view>

namespace pixora {

std::string MergeCookies(std::string_view old_cookies, std::string_view new_cookies);
std::string CookieName(std::string_view item);
std::string RemoveDuplicateItems(std::string_view text, std::string_view separator);

}  // namespace pixora
