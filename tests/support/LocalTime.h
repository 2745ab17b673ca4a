#pragma once
// A local date and time as the wall clock gives it, written the way people do
// (month 1 to 12, full year).

#include <ctime>

namespace pixora {

inline std::tm LocalTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

}  // namespace pixora
