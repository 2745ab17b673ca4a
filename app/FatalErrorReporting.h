#pragma once
// The fatal-error report runs in a process of its own, started by the crashed
// one (see FatalErrorHook): a crashed process can no longer show windows or
// send requests safely.

#include <string>
#include <string_view>
#include <vector>

#include "settings/Endpoints.h"
#include "ui/Dialogs.h"

namespace pixora {

class FatalErrorReporting {
 public:
  // The first argument that makes the program a reporter.
  static constexpr std::string_view kReporterArgument = "--report-fatal-error";

  // The reporter's command for `program_path` (native path); the hook appends
  // the error code and text.
  static std::vector<std::string> ReporterCommand(const std::string& program_path);
  // Installs the hook with ReporterCommand of the running program.
  static void RegisterHook();
  // Whether these arguments ask for a reporter: program, argument, code, text.
  static bool IsReporter(int argc, char** argv);
  // The reporter's work: the box, then the report. Returns the exit code.
  static int Report(Dialogs& dialogs, const Endpoints& endpoints, std::string_view code,
                    std::string_view text);
};

}  // namespace pixora
