#pragma once
// The program-wide values, one instance for the whole run. Texts are GBK.

#include <string>

#include "task/TaskHandle.h"

namespace pixora {

struct AppGlobals {
  std::string product_name;
  std::string version;
  std::string software_id;
  std::string startup_settings_path;
  // Written and read by the window thread's button handlers only.
  TaskHandle keyword_task;
  TaskHandle photo_task;
};

}  // namespace pixora
