#pragma once
// Local date and time, injected so that date-dependent behaviour (log file per
// day, time texts) can be tested.

#include <ctime>

namespace pixora {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::tm Now() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  std::tm Now() const override {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  }
};

}  // namespace pixora
