#pragma once
// The program's life from start to end: the start routine, the start-up
// window and its one-shot start-up sequence, the main window, and every path
// that ends the process.

#include <functional>
#include <optional>
#include <string>

#include "app/AppGlobals.h"
#include "app/MainWindowController.h"
#include "app/TaskButtons.h"
#include "collect/CollectionTasks.h"
#include "platform/SystemShell.h"
#include "services/Announcements.h"
#include "services/NativeSkinCalls.h"
#include "services/NoImportLibraries.h"
#include "services/SelfUpdate.h"
#include "services/ServiceContext.h"
#include "services/VersionService.h"
#include "services/WindowSkin.h"
#include "settings/ControlStateStore.h"
#include "settings/Endpoints.h"
#include "settings/RunLog.h"
#include "task/TaskRunner.h"
#include "ui/Dialogs.h"
#include "ui/WindowModel.h"
#include "ui/WindowSystem.h"

namespace pixora {

// What the application is built from; everything outside it is injected.
struct ApplicationParts {
  WindowModel& startup_window;
  WindowModel& main_window;
  WindowSystem& windows;
  SystemShell& shell;
  Dialogs& dialogs;
  TaskRunner& runner;
  const Endpoints& endpoints;
  const ControlStateStore& settings;
  const RunLog& run_log;
  std::string program_dir;    // GBK, without a trailing "/"
  std::string documents_dir;  // GBK, ending in "/"; empty when not found
  std::string desktop_dir;    // GBK, ending in "/"; empty when not found
  std::string program_path;   // GBK path of the running executable
  // Makes fatal errors of the process reach the error report.
  std::function<void()> register_fatal_error_hook;
  CollectionTasks collections;
};

class Application {
 public:
  explicit Application(ApplicationParts parts);
  // Stops and joins the tasks it started; they refer to it.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The start routine: fills the program-wide values, binds the windows'
  // events and shows the start-up window. The caller then runs the window
  // message loop until the process ends.
  void Start();

  // The start-up sequence, run by the first tick of the start-up window's timer.
  void RunStartupSequence();
  // Shows the main window and hides (but keeps) the start-up window.
  void OpenMainWindow();
  // Ends the process at once with exit code 0.
  void EndProcess();

  AppGlobals& globals() { return globals_; }

 private:
  void BindStartupWindow();
  void OnCloseClicked();
  void OnHelpClicked();
  void OnShortcutClicked();
  void OnStartupDestroying();
  void SaveStartupState();
  void RestoreStartupState();

  ApplicationParts parts_;
  AppGlobals globals_;
  MainWindowController main_controller_;
  TaskButtons task_buttons_;
  // No skin library image ships with the program, so the skin step finds
  // none and the windows keep their own look.
  NoImportLibraries skin_resolver_;
  NativeSkinCalls skin_calls_;
  WindowSkin skin_{{.library_image = {}, .resolver = skin_resolver_, .calls = skin_calls_}};
  // The start-up services need the program-wide values, so they are made by
  // Start().
  std::optional<ServiceContext> service_context_;
  std::optional<Announcements> announcements_;
  std::optional<SelfUpdate> self_update_;
  std::optional<VersionService> version_service_;
  bool sequence_started_ = false;
};

}  // namespace pixora
