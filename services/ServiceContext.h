#pragma once
// What the start-up services need from the rest of the program, handed in so
// that tests can point them at loopback mirrors and temporary folders.

#include <functional>
#include <string>

#include "platform/SystemShell.h"
#include "settings/Endpoints.h"
#include "settings/RunLog.h"
#include "ui/Dialogs.h"
#include "ui/WindowModel.h"

namespace pixora {

// The program's fixed values (GBK).
struct ProgramIdentity {
  std::string product_name;
  std::string version;
  std::string software_id;
};

struct ServiceContext {
  WindowModel& startup_window;
  Dialogs& dialogs;
  SystemShell& shell;
  const RunLog& run_log;
  const Endpoints& endpoints;
  ProgramIdentity identity;
  std::string program_dir;    // GBK, without a trailing "/"
  std::string documents_dir;  // GBK, ending in "/"; empty when not found
  std::string desktop_dir;    // GBK, ending in "/"; empty when not found
  // Closes the start-up window the way its own close does (saves its state
  // and ends the program).
  std::function<void()> close_startup_window;
};

}  // namespace pixora
