#pragma once
// Header-text helpers shared by both request engines.

#include <optional>
#include <string>
#include <string_view>

namespace pixora {

// The name=value part of every "Set-Cookie" line, joined by "; ".
std::string ResponseCookies(std::string_view headers);

// The value of the last "Location: " line (name in any case); empty when none.
std::string ResponseLocation(std::string_view headers);

// The value of the last header line of that name (any case), blanks around
// it trimmed; nullopt when there is none.
std::optional<std::string> ResponseHeader(std::string_view headers, std::string_view name);

}  // namespace pixora
