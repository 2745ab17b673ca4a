#include "collect/PictureSaving.h"

#include <cerrno>

#include "platform/FileSystem.h"
#include "text/CodePage.h"
#include "ui/MainControls.h"

namespace pixora {

void ShowPreview(WindowModel& main, std::string_view bytes) {
  if (!main.GetBool(main_controls::kPreviewSwitch, PropertyId::Checked)) return;
  main.SetText(main_controls::kPreviewBox, PropertyId::Picture, std::string(bytes));
}

FileResult SavePicture(std::string_view path, std::string_view bytes) {
  if (path.empty()) return FileResult::Failure(ENOENT);
  // A crash of the program must not leave half a picture; surviving a power
  // cut is not worth an fsync per picture.
  return FileSystem::WriteFileAtomic(path, bytes, WriteSync::ProcessCrashSafe);
}

FileResult CreateFolder(std::string_view path) {
  return FileSystem::CreateDirectory(path);
}

FileResult CreateFolderTree(std::string_view path) {
  // Very short paths are left alone: they can only name a root or a drive.
  if (CodePage::GbkToUtf16(path).size() >= 4) return FileSystem::CreateDirectoryTree(path);
  if (FileSystem::IsDirectory(path)) return {};
  return FileResult::Failure(FileSystem::Exists(path) ? ENOTDIR : ENOENT);
}

}  // namespace pixora
