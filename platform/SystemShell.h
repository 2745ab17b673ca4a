#pragma once
// What the program asks of the desktop and the operating system as a whole:
// opening a web address, starting another program, ending itself. Injected so
// that tests can see these requests without leaving the test process.

#include <string_view>

namespace pixora {

class SystemShell {
 public:
  virtual ~SystemShell() = default;
  // Opens a web address in the default browser; does not wait for it. False
  // when the browser could not be started.
  [[nodiscard]] virtual bool OpenAddress(std::string_view gbk_address) = 0;
  // Starts the program at `gbk_path`; does not wait for it. False when it
  // could not be started.
  [[nodiscard]] virtual bool StartProgram(std::string_view gbk_path) = 0;
  // Ends the process at once with exit code 0; every thread stops where it
  // stands. A test double returns, so callers return right after it.
  virtual void EndProcess() = 0;
};

}  // namespace pixora
