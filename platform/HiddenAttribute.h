#pragma once

#include <string_view>

#include "platform/FileResult.h"

namespace pixora {

// Marks a file hidden. Linux has no hidden attribute, so nothing changes;
// like the attribute call it stands for, it fails when the file is missing
// (with the errno of looking for it).
FileResult SetHiddenAttribute(std::string_view gbk_path);

}  // namespace pixora
