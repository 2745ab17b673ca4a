#include "settings/RunLog.h"

#include <mutex>
#include <utility>

#include "platform/FileSystem.h"
#include "text/DateTimeText.h"

namespace pixora {
namespace {

// One lock for the whole process: every log object writes the same files.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

RunLog::RunLog(std::string program_dir, const WallClock& clock)
    : program_dir_(std::move(program_dir)), clock_(clock) {
  while (program_dir_.size() > 1 && program_dir_.back() == '/') program_dir_.pop_back();
}

std::string RunLog::LogPath(const std::tm& when) const {
  return program_dir_ + "/data/运行日志" + DateText(when) + ".txt";
}

void RunLog::WriteRunLog(std::string_view message) const {
  std::lock_guard lock(LogMutex());
  // Read under the lock, so that the order in the file follows the time.
  const std::tm now = clock_.Now();
  const std::string path = LogPath(now);
  const FileValue<std::string> earlier = FileSystem::ReadFile(path);
  // An existing log that cannot be read is kept rather than replaced by one
  // that has lost its earlier entries.
  if (!earlier && FileSystem::Exists(path)) {
    NoteQuietFileFailure("RunLog::WriteRunLog", path, earlier.result());
    return;
  }
  std::string text = DateTimeText(now) + "   " + std::string(message) + "\r\n";
  if (earlier) text += *earlier;
  // The new content replaces the file only once it is complete, so a crash
  // in the middle never loses or tears earlier entries. No folder is made:
  // without one the entry is lost, quietly.
  NoteQuietFileFailure("RunLog::WriteRunLog", path, FileSystem::WriteFileAtomic(path, text));
}

}  // namespace pixora
