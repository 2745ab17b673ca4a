/*
 * Lets one program binary act as its own fatal-error reporter. RegisterHook installs a hook whose
 * command runs this program with kReporterArgument. main checks IsReporter first and, in that
 * case, only calls Report. Report returns the process exit code: 0 when the report succeeded, 1
 * otherwise.
 */
#include "app/FatalErrorReporting.h"

#include <charconv>

#include "platform/FatalErrorHook.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "services/ErrorReport.h"

namespace pixora {

std::vector<std::string> FatalErrorReporting::ReporterCommand(const std::string& program_path) {
  return {program_path, std::string(kReporterArgument)};
}

void FatalErrorReporting::RegisterHook() {
  // Without the program's own path there is nobody to report to.
  const std::string path = ProgramPath();
  if (!path.empty()) (void)FatalErrorHook::Install(ReporterCommand(FileSystem::NativePath(path)));
}

bool FatalErrorReporting::IsReporter(int argc, char** argv) {
  // Exactly four arguments are accepted: program, argument, code and text. argv[1] is compared as
  // text against the string_view.
  return argc == 4 && argv[1] == kReporterArgument;
}

int FatalErrorReporting::Report(Dialogs& dialogs, const Endpoints& endpoints, std::string_view code,
                                std::string_view text) {
  int number = 0;
  (void)std::from_chars(code.data(), code.data() + code.size(), number);
  ErrorReport report(dialogs, endpoints, PIXORA_VERSION, ReportOrigin::OfThisProcess());
  return report.ReportFatalError(number, text) ? 0 : 1;
}

}  // namespace pixora
