#include "platform/LinuxShell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

extern char** environ;

namespace pixora {
namespace {

// A short-lived shell starts the program in the background and exits, so the
// program is handed to init and never becomes a zombie of ours. The arguments
// travel as positional parameters and are never parsed by the shell.
constexpr const char* kLauncher =
    "command -v \"$0\" >/dev/null 2>&1 || exit 127\n"
    "\"$0\" \"$@\" </dev/null >/dev/null 2>&1 &\n";

class SpawnAttributes {
 public:
  SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attr_) == 0; }
  ~SpawnAttributes() {
    if (ok_) ::posix_spawnattr_destroy(&attr_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  bool ok() const { return ok_; }
  posix_spawnattr_t* get() { return &attr_; }

 private:
  posix_spawnattr_t attr_;
  bool ok_;
};

}  // namespace

bool LinuxShell::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  SpawnAttributes attr;
  if (!attr.ok() || ::posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSID) != 0) return false;
  std::vector<char*> args{const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(kLauncher)};
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/bin/sh", nullptr, attr.get(), args.data(), environ) != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool LinuxShell::OpenAddress(std::string_view gbk_address) {
  if (gbk_address.empty()) return false;
  return SpawnDetached({"xdg-open", FileSystem::NativePath(gbk_address)});
}

bool LinuxShell::StartProgram(std::string_view gbk_path) {
  if (gbk_path.empty()) return false;
  return SpawnDetached({FileSystem::NativePath(gbk_path)});
}

void LinuxShell::EndProcess() {
  ::_exit(0);
}

}  // namespace pixora
