#include "tests/support/UnreadableFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace pixora::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kExitTrue = 10;
constexpr int kExitFalse = 11;

}  // namespace

void OpenToEveryone(const std::string& folder) {
  ::chmod(FileSystem::NativePath(folder).c_str(), 0777);
}

void MakeWriteOnly(const std::string& file) {
  ::chmod(FileSystem::NativePath(file).c_str(), 0222);
}

ChildOutcome RunUnprivileged(const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == -1) return ChildOutcome::NotRun;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(1);
    ::_exit(body() ? kExitTrue : kExitFalse);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildOutcome::NotRun;
  switch (WEXITSTATUS(status)) {
    case kExitTrue:
      return ChildOutcome::True;
    case kExitFalse:
      return ChildOutcome::False;
    default:
      return ChildOutcome::NotRun;
  }
}

}  // namespace pixora::testing
