#pragma once
// Header-text helpers shared by both request engines.

#include <string>
#include <string_view>

namespace pixora {

// The name=value part of every "Set-Cookie" line, joined by "; ".
std::string ResponseCookies(std::string_view headers);

// The value of the last "Location: " line (name in any case); empty when none.
std::string ResponseLocation(std::string_view headers);

}  // namespace pixora
