#pragma once
// What a collection test needs around the code under test: the main window's
// control model, recorded information boxes, a fixed clock, temporary program
// and data folders, and a task runner with a sped-up task clock.

#include <gtest/gtest.h>

#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/AppGlobals.h"
#include "settings/Endpoints.h"
#include "app/TaskButtons.h"
#include "task/TaskClock.h"
#include "task/TaskRunner.h"
#include "collect/CollectContext.h"
#include "platform/WallClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/collect_FixtureService.h"
#include "ui/Dialogs.h"
#include "ui/WindowModel.h"

namespace pixora::testing {

class RecordingDialogs final : public Dialogs {
 public:
  void Information(std::string_view text, std::string_view caption) override {
    std::lock_guard lock(mutex_);
    shown_.emplace_back(text, caption);
  }
  // Questions are recorded like information boxes and get `answer`.
  DialogAnswer Confirm(std::string_view text, std::string_view caption) override {
    std::lock_guard lock(mutex_);
    shown_.emplace_back(text, caption);
    return answer_;
  }
  void SetAnswer(DialogAnswer answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
  }
  std::vector<std::pair<std::string, std::string>> shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  mutable std::mutex mutex_;
  DialogAnswer answer_ = DialogAnswer::Cancel;
  std::vector<std::pair<std::string, std::string>> shown_;
};

class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(std::tm now) : now_(now) {}
  std::tm Now() const override { return now_; }

 private:
  std::tm now_;
};

// Pauses run this many times faster than written.
inline constexpr double kCollectSpeedup = 1000.0;

// The main window wired to the collections as in the program: clicking a
// button starts its collection as a task of `runner`.
struct CollectRig {
  CollectRig();
  ~CollectRig();
  CollectFixtureService service;
  Endpoints endpoints;
  WindowModel main;
  RecordingDialogs dialogs;
  FixedWallClock clock;
  TempFolder temp{TempFolderName::Ascii};
  CollectContext context;
  TaskClock task_clock{kCollectSpeedup};
  AppGlobals globals;
  TaskRunner runner{task_clock};
  TaskButtons buttons;

  void SetText(const ControlName& name, std::string text);
  std::string Text(const ControlName& name, PropertyId id = PropertyId::Caption) const;
  void Click(const ControlName& button);
  // Clicks and waits until every task started has ended.
  void ClickAndFinish(const ControlName& button);

  // Program folder, application data folder and the save folder (set into
  // the save folder box) live under `temp`.
  std::string program_dir() const { return temp.path() + "/program"; }
  std::string app_data_dir() const { return temp.path() + "/config"; }
  std::string save_dir() const { return temp.path() + "/save"; }

  // Sorted names of a folder's entries (GBK).
  static std::vector<std::string> Entries(const std::string& folder);
  static std::string ReadAll(const std::string& file);
  // Byte comparisons that report sizes and the first difference, not the bytes.
  static ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want);
  static ::testing::AssertionResult FileHolds(const std::string& file, const std::string& want);
};

}  // namespace pixora::testing
