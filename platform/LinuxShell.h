#pragma once
// The system shell on Linux: xdg-open for web addresses, posix_spawn for
// programs (both detached: the started process is not our child for long and
// is never waited for), _exit(0) to end the process.

#include <string>
#include <vector>

#include "platform/SystemShell.h"

namespace pixora {

class LinuxShell final : public SystemShell {
 public:
  [[nodiscard]] bool OpenAddress(std::string_view gbk_address) override;
  [[nodiscard]] bool StartProgram(std::string_view gbk_path) override;
  [[noreturn]] void EndProcess() override;

  // Starts `argv` (argv[0] looked up in PATH) detached from this process, its
  // standard streams on /dev/null. False when it cannot be started.
  [[nodiscard]] static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace pixora
