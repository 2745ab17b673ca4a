#pragma once
// Local date and time as the program shows and logs them: numbers without
// leading zeros; the time stops at its last non-zero part.

#include <ctime>
#include <string>

namespace pixora {

// "2021年12月8日"
std::string DateText(const std::tm& when);
// The date text followed by "10时5分3秒", "10时5分" when the seconds are zero,
// "10时" when the minutes are zero too, nothing at midnight.
std::string DateTimeText(const std::tm& when);

}  // namespace pixora
