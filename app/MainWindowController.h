#pragma once
// The main window's own events: its creation (default save folder, restored
// edit boxes, title), the "保存配置" and sample-library buttons, and its
// destruction, which ends the program.

#include <string>

#include "app/AppGlobals.h"
#include "settings/Endpoints.h"
#include "platform/SystemShell.h"
#include "settings/ControlStateStore.h"
#include "ui/WindowModel.h"

namespace pixora {

class MainWindowController {
 public:
  // `program_dir`: GBK folder of the program, without a trailing "/".
  MainWindowController(WindowModel& window, const AppGlobals& globals, std::string program_dir,
                       const Endpoints& endpoints, SystemShell& shell,
                       const ControlStateStore& settings);
  void Bind();

  void OnCreated();
  void OnSaveClicked();
  void OnSampleLibraryClicked();
  void OnDestroying();

 private:
  void SaveEditBoxes();

  WindowModel& window_;
  const AppGlobals& globals_;
  std::string program_dir_;
  const Endpoints& endpoints_;
  SystemShell& shell_;
  const ControlStateStore& settings_;
};

}  // namespace pixora
