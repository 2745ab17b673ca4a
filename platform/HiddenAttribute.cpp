#include "platform/HiddenAttribute.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/FileSystem.h"

namespace pixora {

FileResult SetHiddenAttribute(std::string_view gbk_path) {
  if (gbk_path.empty()) return FileResult::Failure(ENOENT);
  struct stat st {};
  if (::stat(FileSystem::NativePath(gbk_path).c_str(), &st) != 0) return FileResult::FromErrno();
  return {};
}

}  // namespace pixora
