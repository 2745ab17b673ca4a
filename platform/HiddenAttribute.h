#pragma once

#include <string_view>

namespace pixora {

// Marks a file hidden. Linux has no hidden attribute, so nothing changes;
// like the attribute call it stands for, it fails when the file is missing.
bool SetHiddenAttribute(std::string_view gbk_path);

}  // namespace pixora
