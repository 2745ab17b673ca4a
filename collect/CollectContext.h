#pragma once
// Everything a collection task needs from outside, handed in explicitly so
// that tests can point it at loopback services and temporary folders.

#include <string>

#include "settings/Endpoints.h"
#include "platform/WallClock.h"
#include "ui/Dialogs.h"
#include "ui/WindowModel.h"

namespace pixora {

struct CollectContext {
  WindowModel& main;
  const Endpoints& endpoints;
  Dialogs& dialogs;
  const WallClock& clock;
  std::string program_dir;   // GBK folder path, no trailing "/"
  std::string app_data_dir;  // GBK folder path, no trailing "/"
};

}  // namespace pixora
