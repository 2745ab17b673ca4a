#include "settings/ControlStateStore.h"

#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "settings/SettingsFile.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

// A value is kept on one line of the file, so line breaks and double quotes
// (which the ini reader would strip) travel as markers.
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLineBreakMarker = "><br><";
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kQuoteMarker = "#引号";
constexpr std::string_view kChecked = "真";
constexpr std::string_view kUnchecked = "假";

std::string EncodeContent(std::string_view content) {
  // The content is a NUL-terminated text to the rest of the program.
  content = content.substr(0, content.find('\0'));
  std::string text = ReplaceAll(content, kLineBreak, kLineBreakMarker);
  // A lone CR or LF would end the line in the file and turn the rest into a
  // stray entry; it is stored as a line break too.
  text = ReplaceAll(text, "\r", kLineBreakMarker);
  text = ReplaceAll(text, "\n", kLineBreakMarker);
  return ReplaceAll(text, kQuote, kQuoteMarker);
}

std::string DecodeContent(std::string_view stored) {
  return ReplaceAll(ReplaceAll(stored, kLineBreakMarker, kLineBreak), kQuoteMarker, kQuote);
}

}  // namespace

ControlStateStore::ControlStateStore(std::string program_dir)
    : program_dir_(std::move(program_dir)) {
  while (program_dir_.size() > 1 && program_dir_.back() == '/') program_dir_.pop_back();
}

bool ControlStateStore::DirectoryExists(std::string_view gbk_path) {
  return FileSystem::IsDirectory(gbk_path);
}

FileResult ControlStateStore::EnsureDirectory(std::string_view gbk_path) {
  return FileSystem::CreateDirectoryTree(gbk_path);
}

std::string ControlStateStore::DataFolder() const {
  return program_dir_ + "/data";
}

std::string ControlStateStore::DefaultSettingsPath() const {
  return DataFolder() + "/setsoft.ini";
}

const std::string& ControlStateStore::Resolve(std::string& path) const {
  if (path.empty()) {
    path = DefaultSettingsPath();
    // A folder that cannot be made shows up as a failed read or write later,
    // which stays silent like every settings failure.
    if (!DirectoryExists(DataFolder()))
      NoteQuietFileFailure("ControlStateStore", DataFolder(), EnsureDirectory(DataFolder()));
  }
  return path;
}

int ControlStateStore::SaveEditBoxState(const WindowModel& window, std::string& path) const {
  SettingsFile file(Resolve(path));
  const std::vector<ControlRef> boxes = EnumerateControls(window, ControlKind::EditBox);
  std::vector<SettingsFile::Entry> entries;
  for (const ControlRef& box : boxes)
    entries.emplace_back(box.name, EncodeContent(window.GetText(box.name, PropertyId::Content)));
  // The window closes or goes on either way; the user is not bothered.
  NoteQuietFileFailure("ControlStateStore::SaveEditBoxState", file.path(),
                       file.Write(KindName(ControlKind::EditBox), entries));
  return static_cast<int>(boxes.size());
}

int ControlStateStore::SaveCheckBoxState(const WindowModel& window, std::string& path) const {
  SettingsFile file(Resolve(path));
  const std::vector<ControlRef> boxes = EnumerateControls(window, ControlKind::CheckBox);
  std::vector<SettingsFile::Entry> entries;
  for (const ControlRef& box : boxes) {
    const bool checked = window.GetBool(box.name, PropertyId::Checked);
    entries.emplace_back(box.name, checked ? kChecked : kUnchecked);
  }
  NoteQuietFileFailure("ControlStateStore::SaveCheckBoxState", file.path(),
                       file.Write(KindName(ControlKind::CheckBox), entries));
  return static_cast<int>(boxes.size());
}

int ControlStateStore::RestoreEditBoxState(WindowModel& window, std::string& path) const {
  const SettingsFile file(Resolve(path));
  const std::vector<ControlRef> boxes = EnumerateControls(window, ControlKind::EditBox);
  for (const ControlRef& box : boxes) {
    const std::string stored = file.Read(KindName(ControlKind::EditBox), box.name);
    if (!stored.empty()) window.SetText(box.name, PropertyId::Content, DecodeContent(stored));
  }
  return static_cast<int>(boxes.size());
}

int ControlStateStore::RestoreCheckBoxState(WindowModel& window, std::string& path) const {
  const SettingsFile file(Resolve(path));
  const std::vector<ControlRef> boxes = EnumerateControls(window, ControlKind::CheckBox);
  for (const ControlRef& box : boxes) {
    const std::string stored = file.Read(KindName(ControlKind::CheckBox), box.name);
    if (!stored.empty()) window.SetBool(box.name, PropertyId::Checked, stored != kUnchecked);
  }
  return static_cast<int>(boxes.size());
}

}  // namespace pixora
