/*
 * Sets up the program-wide values and the start-up services in Start(), binds the events of both
 * windows and shows the start-up window. The first tick of the start-up window's timer runs
 * RunStartupSequence exactly once: it stops the timer, logs, sets the titles, shows the
 * disclaimer, starts the version and announcement tasks, restores the saved start-up state and
 * opens the main window. Both the close button and the window's destruction save that state and
 * then end the process. The services live in optionals because they need the values that Start()
 * fills in.
 */
#include "app/Application.h"

#include <cerrno>

#include "platform/HiddenAttribute.h"
#include "services/DesktopShortcut.h"
#include "services/Disclaimer.h"
#include "services/StartupControls.h"

namespace pixora {
namespace {

constexpr const char* kTimer = "时钟1";
constexpr const char* kHeading = "透明标签3";
constexpr const char* kTabs = "选择夹1";
constexpr int kHelpPage = 1;

}  // namespace

// main_controller_ and task_buttons_ take references into parts_ and globals_. The class declares
// those two members first, so both already exist when these references are taken.
Application::Application(ApplicationParts parts)
    : parts_(std::move(parts)),
      main_controller_(parts_.main_window, globals_, parts_.program_dir, parts_.endpoints,
                       parts_.shell, parts_.settings),
      task_buttons_(parts_.main_window, parts_.runner, globals_, parts_.collections) {}

// The task lambdas capture this and call into version_service_ and announcements_. They must be
// stopped before those optionals are destroyed.
Application::~Application() {
  parts_.runner.StopAll();
}

void Application::Start() {
  // These values must be set before the ServiceContext below is built, because its identity is
  // formed from them.
  globals_.software_id = "pixora";
  globals_.version = PIXORA_VERSION;
  globals_.product_name = "Pixora";
  // close_startup_window leads to the same save-then-end path as the window's Destroying event.
  service_context_.emplace(ServiceContext{
      .startup_window = parts_.startup_window,
      .dialogs = parts_.dialogs,
      .shell = parts_.shell,
      .run_log = parts_.run_log,
      .endpoints = parts_.endpoints,
      .identity = {globals_.product_name, globals_.version, globals_.software_id},
      .program_dir = parts_.program_dir,
      .documents_dir = parts_.documents_dir,
      .desktop_dir = parts_.desktop_dir,
      .close_startup_window = [this] { OnStartupDestroying(); },
  });
  // The order matters: the context must exist before the services that take it, and self_update_
  // must exist before version_service_, which is handed *self_update_.
  announcements_.emplace(*service_context_);
  self_update_.emplace(*service_context_);
  version_service_.emplace(*service_context_, *self_update_,
                           [this] { announcements_->FetchDailyQuote(); });
  BindStartupWindow();
  main_controller_.Bind();
  task_buttons_.Bind();
  parts_.windows.Show(parts_.startup_window);
}

void Application::BindStartupWindow() {
  WindowModel& w = parts_.startup_window;
  w.SetHandler(WindowModel::kSelf, ControlEvent::Created,
               [this] { (void)skin_.ApplySkin({}, 0, 0); });
  w.SetHandler(kTimer, ControlEvent::Tick, [this] { RunStartupSequence(); });
  w.SetHandler("关闭软件", ControlEvent::Clicked, [this] { OnCloseClicked(); });
  w.SetHandler("帮助教程", ControlEvent::Clicked, [this] { OnHelpClicked(); });
  w.SetHandler(WindowModel::kSelf, ControlEvent::Destroying, [this] { OnStartupDestroying(); });
  w.SetHandler(startup_controls::kShortcutButton, ControlEvent::Clicked,
               [this] { OnShortcutClicked(); });
  w.SetHandler(startup_controls::kOpenNewButton, ControlEvent::Clicked,
               [this] { self_update_->OnOpenClicked(); });
  w.SetHandler(startup_controls::kAdvertBox, ControlEvent::MousePressed,
               [this] { announcements_->OnAdvertPressed(); });
}

void Application::RunStartupSequence() {
  WindowModel& w = parts_.startup_window;
  // An interval of 0 stops further ticks.
  w.SetInt(kTimer, PropertyId::Interval, 0);
  // A tick already queued before the timer stopped must not run it again.
  if (sequence_started_) return;
  sequence_started_ = true;
  parts_.run_log.WriteRunLog("启动窗口创建完毕");
  // The hook is optional; an empty function is simply skipped.
  if (parts_.register_fatal_error_hook) parts_.register_fatal_error_hook();

  w.SetText(WindowModel::kSelf, PropertyId::Title, globals_.product_name);
  w.SetText(kHeading, PropertyId::Caption, globals_.product_name);
  ShowDisclaimer(parts_.documents_dir, parts_.endpoints.website, parts_.dialogs);

  parts_.run_log.WriteRunLog("启动窗口线程");
  // Nobody stops or waits for it: it ends by itself or with the program.
  (void)parts_.runner.StartTask([this] { version_service_->VersionServiceTask(); });

  // Without a Documents folder the file name alone is used, relative to the
  // current folder, and start-up goes on.
  globals_.startup_settings_path = parts_.documents_dir + globals_.software_id + "-velmosoftyz.ini";
  // The file name is built as documents_dir + software_id + "-velmosoftyz.ini". For example,
  // "/home/u/Documents/" with "pixora" gives "/home/u/Documents/pixora-velmosoftyz.ini".
  const FileResult hidden = SetHiddenAttribute(globals_.startup_settings_path);
  // The file is missing until the start-up window has once been closed.
  if (hidden.error() != ENOENT)
    NoteQuietFileFailure("Application::RunStartupSequence", globals_.startup_settings_path, hidden);
  // The restore must come after startup_settings_path is set, because it reads from that path.
  RestoreStartupState();
  (void)parts_.runner.StartTask([this] { announcements_->AnnouncementTask(); });

  // The main window comes last. The start-up window is only hidden, so its Destroying handler,
  // which ends the process, does not fire here.
  OpenMainWindow();
}

void Application::OpenMainWindow() {
  parts_.windows.Show(parts_.main_window);
  parts_.startup_window.SetBool(WindowModel::kSelf, PropertyId::Visible, false);
}

void Application::EndProcess() {
  parts_.shell.EndProcess();
}

void Application::OnCloseClicked() {
  // The state is saved first, because EndProcess ends the process at once and nothing after it
  // runs.
  SaveStartupState();
  EndProcess();
}

void Application::OnHelpClicked() {
  // Page index kHelpPage (1) of the tab control is the help page.
  parts_.startup_window.SetInt(kTabs, PropertyId::CurrentPage, kHelpPage);
}

void Application::OnShortcutClicked() {
  // Nothing is shown either way.
  (void)CreateDesktopShortcut(parts_.desktop_dir, globals_.product_name, parts_.program_path);
}

void Application::OnStartupDestroying() {
  SaveStartupState();
  EndProcess();
}

void Application::SaveStartupState() {
  // Saving and restoring both use the same file, with edit boxes first and check boxes second.
  parts_.settings.SaveEditBoxState(parts_.startup_window, globals_.startup_settings_path);
  parts_.settings.SaveCheckBoxState(parts_.startup_window, globals_.startup_settings_path);
}

void Application::RestoreStartupState() {
  parts_.settings.RestoreEditBoxState(parts_.startup_window, globals_.startup_settings_path);
  parts_.settings.RestoreCheckBoxState(parts_.startup_window, globals_.startup_settings_path);
}

}  // namespace pixora
