#pragma once
// Header-text helpers shared by both request engines.

#include <string>
#include <string_view>
#include <vector>

namespace pixora {

// Splits at every CR LF: an empty piece between two CR LF is a line of its
// own, nothing follows a final CR LF, an empty text has no lines.
std::vector<std::string_view> SplitCrLf(std::string_view text);

// ASCII letters compared without regard to case.
bool ContainsNoCase(std::string_view text, std::string_view part);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The name=value part of every "Set-Cookie" line, joined by "; ".
std::string ResponseCookies(std::string_view headers);

// The value of the last "Location: " line (name in any case); empty when none.
std::string ResponseLocation(std::string_view headers);

}  // namespace pixora
