#pragma once
// Hands the first fatal error of the process (an uncaught exception on any
// thread, or a fatal signal) to a reporter process, waits for it, and then
// lets the process end. Whatever runs inside a signal handler is
// async-signal-safe: the reporter's command lines are built in advance and
// the handler only forks, executes and waits.

#include <string>
#include <vector>

namespace pixora {

class FatalErrorHook {
 public:
  // The reporter is started as `command` + error code + error text (both
  // decimal/GBK arguments). Installs the handlers once; later calls change
  // nothing and return false.
  [[nodiscard]] static bool Install(std::vector<std::string> command);
  // The signals treated as fatal errors.
  static const std::vector<int>& FatalSignals();
  // What the report says of a fatal signal (GBK).
  static std::string SignalText(int signal);
};

}  // namespace pixora
