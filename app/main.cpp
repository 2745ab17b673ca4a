// Wires the program together: configuration, the two windows, the Qt view,
// the collections, and the start routine.

#include <QApplication>

#include "app/Application.h"
#include "app/FatalErrorReporting.h"
#include "collect/CollectContext.h"
#include "collect/CollectionTaskFactory.h"
#include "platform/LinuxShell.h"
#include "platform/ProgramDirectory.h"
#include "platform/UserFolders.h"
#include "platform/WallClock.h"
#include "settings/ControlStateStore.h"
#include "settings/Endpoints.h"
#include "settings/RunLog.h"
#include "task/CurrentTask.h"
#include "task/TaskRunner.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/WindowModel.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtGuiPump.h"
#include "ui/qt/QtViewSetup.h"
#include "ui/qt/QtWindowSystem.h"

namespace {

// Strips trailing slashes but keeps a lone "/". For example, "/home/u/.local/share//" gives
// "/home/u/.local/share".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pixora;
  // The QApplication must exist before any Qt view setup or dialog is made.
  QApplication qt(argc, argv);
  QtViewSetup::Initialise();

  const std::string program_dir = ProgramDirectory();
  // The endpoints are loaded before the reporter check because the reporter's Report needs them
  // too.
  const Endpoints endpoints = Endpoints::Load(program_dir + "/data/endpoints.ini");
  if (FatalErrorReporting::IsReporter(argc, argv)) {
    QtDialogs dialogs;
    // In reporter mode only the report runs: no windows, pump or tasks are set up.
    return FatalErrorReporting::Report(dialogs, endpoints, argv[2], argv[3]);
  }

  WindowModel startup_window(StartupWindowDesign());
  WindowModel main_window(MainWindowDesign());

  QtGuiPump pump;
  // Registering the pump from this thread makes it the window thread, so CurrentTask::Pause keeps
  // window events flowing here.
  CurrentTask::SetGuiPump(&pump);
  QtDialogs dialogs;
  QtWindowSystem windows;
  LinuxShell shell;
  SystemWallClock wall_clock;
  TaskClock task_clock;
  TaskRunner runner(task_clock);
  const ControlStateStore settings(program_dir);
  const RunLog run_log(program_dir, wall_clock);

  CollectContext collect{
      .main = main_window,
      .endpoints = endpoints,
      .dialogs = dialogs,
      .clock = wall_clock,
      .program_dir = program_dir,
      .app_data_dir =
          WithoutTrailingSlash(UserFolders::Path(UserFolder::AppData, FolderCheck::MayBeMissing)),
  };

  // Every part is passed by reference and declared above, so each outlives application, which is
  // destroyed first.
  Application application({
      .startup_window = startup_window,
      .main_window = main_window,
      .windows = windows,
      .shell = shell,
      .dialogs = dialogs,
      .runner = runner,
      .endpoints = endpoints,
      .settings = settings,
      .run_log = run_log,
      .program_dir = program_dir,
      .documents_dir = UserFolders::Path(UserFolder::Documents),
      .desktop_dir = UserFolders::Path(UserFolder::Desktop),
      .program_path = ProgramPath(),
      .register_fatal_error_hook = [] { FatalErrorReporting::RegisterHook(); },
      .collections = MakeCollectionTasks(collect),
  });
  application.Start();
  // Every way out ends the process from a window's handler; returning from
  // the loop is not one of them.
  return QApplication::exec();
}
