#pragma once
// Keeps what a window's edit boxes hold and how its check boxes are ticked in
// a settings file, keyed by the controls' design-time names, so that it
// survives a restart. Works on any window: it walks the window's controls of
// one kind.

#include <string>
#include <string_view>

#include "platform/FileResult.h"
#include "ui/WindowModel.h"

namespace pixora {

class ControlStateStore {
 public:
  // `program_dir` is the GBK path of the program's folder.
  explicit ControlStateStore(std::string program_dir);

  // Each operation first stores DefaultSettingsPath() into an empty `path`
  // (creating its data folder when missing), so the caller keeps that path
  // afterwards, and returns how many controls of its kind the window has.
  // Failures to read or write the file are silent to the user (and noted
  // for developers, see task/QuietFailure.h).
  int SaveEditBoxState(const WindowModel& window, std::string& path) const;
  int SaveCheckBoxState(const WindowModel& window, std::string& path) const;
  // Controls whose stored value is empty or missing keep what they have.
  int RestoreEditBoxState(WindowModel& window, std::string& path) const;
  int RestoreCheckBoxState(WindowModel& window, std::string& path) const;

  // program folder + "/data/setsoft.ini".
  std::string DefaultSettingsPath() const;

  [[nodiscard]] static bool DirectoryExists(std::string_view gbk_path);
  // Creates every missing level of the path; success when it is a folder afterwards.
  static FileResult EnsureDirectory(std::string_view gbk_path);

 private:
  std::string DataFolder() const;
  const std::string& Resolve(std::string& path) const;

  std::string program_dir_;
};

}  // namespace pixora
