#pragma once
// The version check at start-up: shows the running version, asks the default
// mirror for the newest one and, when it is not confirmed, finds a mirror
// that answers and hands over to the update offer.

#include <functional>
#include <string>

#include "services/SelfUpdate.h"
#include "services/ServiceContext.h"

namespace pixora {

class VersionService {
 public:
  // `daily_quote` runs as the task's last step (may be empty).
  VersionService(const ServiceContext& context, SelfUpdate& update,
                 std::function<void()> daily_quote);

  // The body of the start-up's version task.
  void VersionServiceTask();
  // "1" when the default mirror's version file names exactly the running
  // version, else "0" (an unreachable mirror included).
  [[nodiscard]] std::string CheckVersion() const;
  // Picks the first mirror whose test file reads exactly "ok" (else the
  // default) as update_base and shows the result in the status bar.
  void ProbeServers();

  // Written by ProbeServers and read after it on the same task.
  const std::string& update_base() const { return update_base_; }

 private:
  const ServiceContext& context_;
  SelfUpdate& update_;
  std::function<void()> daily_quote_;
  std::string update_base_;
};

}  // namespace pixora
