/*
 * Formats a std::tm as Chinese date text, adding 1900 to the year and 1 to the month, then appends
 * hour, minute and second only up to the last non-zero part.
 */
#include "text/DateTimeText.h"

namespace pixora {

std::string DateText(const std::tm& when) {
  return std::to_string(when.tm_year + 1900) + "年" + std::to_string(when.tm_mon + 1) + "月" +
         std::to_string(when.tm_mday) + "日";
}

std::string DateTimeText(const std::tm& when) {
  std::string text = DateText(when);
  // Checked from seconds down, so 10:00:03 still gives "10时0分3秒".
  if (when.tm_sec != 0) {
    text += std::to_string(when.tm_hour) + "时" + std::to_string(when.tm_min) + "分" +
            std::to_string(when.tm_sec) + "秒";
  } else if (when.tm_min != 0) {
    text += std::to_string(when.tm_hour) + "时" + std::to_string(when.tm_min) + "分";
  } else if (when.tm_hour != 0) {
    text += std::to_string(when.tm_hour) + "时";
  }
  return text;
}

}  // namespace pixora
