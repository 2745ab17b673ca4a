#pragma once

#include <string>

namespace pixora {

// The folder of the running executable as a GBK path without a trailing "/";
// empty when it cannot be determined.
[[nodiscard]] std::string ProgramDirectory();

// The running executable as a GBK path; empty when it cannot be determined.
std::string ProgramPath();

}  // namespace pixora
