#include "platform/HiddenAttribute.h"

#include "platform/FileSystem.h"

namespace pixora {

bool SetHiddenAttribute(std::string_view gbk_path) {
  return FileSystem::Exists(gbk_path);
}

}  // namespace pixora
