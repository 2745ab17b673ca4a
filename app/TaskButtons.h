#pragma once
// The main window's buttons that start and stop the collections. A toggled
// button's caption is its state: the click compares it to the caption at rest.

#include "app/AppGlobals.h"
#include "collect/CollectionTasks.h"
#include "task/TaskRunner.h"
#include "ui/WindowModel.h"

namespace pixora {

class TaskButtons {
 public:
  TaskButtons(WindowModel& main_window, TaskRunner& runner, AppGlobals& globals,
              CollectionTasks tasks);
  // Binds the click handlers of the four buttons.
  void Bind();

  void OnKeywordClicked();
  void OnExtractionClicked();
  void OnAlbumsClicked();
  void OnRandomWordsClicked();

 private:
  TaskHandle Start(const std::function<void()>& entry);

  WindowModel& window_;
  TaskRunner& runner_;
  AppGlobals& globals_;
  CollectionTasks tasks_;
};

}  // namespace pixora
