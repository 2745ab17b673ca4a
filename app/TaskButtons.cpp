#include "app/TaskButtons.h"

#include "task/Tasks.h"
#include "ui/MainControls.h"

namespace pixora {

using main_controls::kAlbumsButton;
using main_controls::kKeywordButton;
using main_controls::kPhotoButton;
using main_controls::kRandomWordsButton;

TaskButtons::TaskButtons(WindowModel& main_window, TaskRunner& runner, AppGlobals& globals,
                         CollectionTasks tasks)
    : window_(main_window), runner_(runner), globals_(globals), tasks_(std::move(tasks)) {}

void TaskButtons::Bind() {
  window_.SetHandler(kKeywordButton, ControlEvent::Clicked, [this] { OnKeywordClicked(); });
  window_.SetHandler(kPhotoButton, ControlEvent::Clicked, [this] { OnExtractionClicked(); });
  window_.SetHandler(kAlbumsButton, ControlEvent::Clicked, [this] { OnAlbumsClicked(); });
  window_.SetHandler(kRandomWordsButton, ControlEvent::Clicked, [this] { OnRandomWordsClicked(); });
}

TaskHandle TaskButtons::Start(const std::function<void()>& entry) {
  // A collection that is not wired runs as a task that does nothing, as a
  // thread that could not be created would.
  return entry ? StartTask(runner_, entry) : TaskHandle();
}

void TaskButtons::OnKeywordClicked() {
  if (window_.GetText(kKeywordButton, PropertyId::Caption) == "开始下载") {
    globals_.keyword_task = Start(tasks_.keyword);
    window_.SetText(kKeywordButton, PropertyId::Caption, "停止下载");
  } else {
    StopTask(globals_.keyword_task);
    window_.SetText(kKeywordButton, PropertyId::Caption, "开始下载");
  }
}

void TaskButtons::OnExtractionClicked() {
  if (window_.GetText(kPhotoButton, PropertyId::Caption) == "开始提取") {
    // The caption changes before the task starts: a task that finishes at
    // once puts back "开始提取" itself, and that must be the last word.
    window_.SetText(kPhotoButton, PropertyId::Caption, "停止提取");
    globals_.photo_task = Start(tasks_.extraction);
  } else {
    StopTask(globals_.photo_task);
    window_.SetText(kPhotoButton, PropertyId::Caption, "开始提取");
  }
}

void TaskButtons::OnAlbumsClicked() {
  Start(tasks_.albums);
}

void TaskButtons::OnRandomWordsClicked() {
  Start(tasks_.random_words);
}

}  // namespace pixora
