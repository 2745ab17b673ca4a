/*
 * Binds the main window's creation, destruction and two buttons. On creation it puts in the
 * default save folder, lets stored edit-box contents replace it and sets the title. On
 * destruction, and on "保存配置", it saves the edit boxes; destruction then also ends the whole
 * process.
 */
#include "app/MainWindowController.h"

#include "task/QuietFailure.h"
#include "ui/MainControls.h"

namespace pixora {

MainWindowController::MainWindowController(WindowModel& window, const AppGlobals& globals,
                                           std::string program_dir, const Endpoints& endpoints,
                                           SystemShell& shell, const ControlStateStore& settings)
    : window_(window),
      globals_(globals),
      program_dir_(std::move(program_dir)),
      endpoints_(endpoints),
      shell_(shell),
      settings_(settings) {}

void MainWindowController::Bind() {
  window_.SetHandler(WindowModel::kSelf, ControlEvent::Created, [this] { OnCreated(); });
  window_.SetHandler(WindowModel::kSelf, ControlEvent::Destroying, [this] { OnDestroying(); });
  window_.SetHandler(main_controls::kSaveSettingsButton, ControlEvent::Clicked,
                     [this] { OnSaveClicked(); });
  window_.SetHandler(main_controls::kSampleLibraryButton, ControlEvent::Clicked,
                     [this] { OnSampleLibraryClicked(); });
}

void MainWindowController::OnCreated() {
  // The default save folder is the program folder plus "/xiezhen". For example, "/opt/pixora"
  // gives "/opt/pixora/xiezhen".
  window_.SetText(main_controls::kSaveFolder, PropertyId::Content, program_dir_ + "/xiezhen");
  // A stored save folder replaces the default above.
  std::string path;
  settings_.RestoreEditBoxState(window_, path);
  // The title is the product name, " v" and the version joined together.
  window_.SetText(WindowModel::kSelf, PropertyId::Title,
                  globals_.product_name + " v" + globals_.version);
}

void MainWindowController::OnSaveClicked() {
  SaveEditBoxes();
}

void MainWindowController::OnSampleLibraryClicked() {
  // Without a browser the click does nothing; the user is not told.
  if (!shell_.OpenAddress(endpoints_.sample_library))
    NoteQuietFailure("MainWindowController::OnSampleLibraryClicked",
                     "no browser could be started for the sample library");
}

void MainWindowController::OnDestroying() {
  // The save must come before EndProcess, which ends the process at once.
  SaveEditBoxes();
  shell_.EndProcess();
}

void MainWindowController::SaveEditBoxes() {
  std::string path;
  settings_.SaveEditBoxState(window_, path);
}

}  // namespace pixora
