#include "platform/FatalErrorHook.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>

namespace pixora {
namespace {

// A command line ready for execve: the strings and the pointer array.
struct PreparedCommand {
  std::vector<std::string> parts;
  std::vector<char*> argv;

  explicit PreparedCommand(std::vector<std::string> all) : parts(std::move(all)) {
    for (std::string& part : parts) argv.push_back(part.data());
    argv.push_back(nullptr);
  }
};

std::atomic<bool> g_installed{false};
std::atomic<bool> g_reporting{false};
std::vector<std::string> g_command;
// One prepared command per fatal signal; never changed once installed, and
// never freed, since a signal may arrive while the program's statics go.
std::map<int, std::unique_ptr<PreparedCommand>>* g_signal_commands = nullptr;

// Runs the reporter and waits for it. Async-signal-safe: _Fork, execve,
// waitpid and _exit only.
void RunReporter(char* const* argv) {
  const pid_t child = ::_Fork();
  if (child == 0) {
    ::execve(argv[0], argv, ::environ);
    ::_exit(127);
  }
  if (child < 0) return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

extern "C" void OnFatalSignal(int signal) {
  if (!g_reporting.exchange(true)) {
    auto found = g_signal_commands->find(signal);
    if (found != g_signal_commands->end()) RunReporter(found->second->argv.data());
  }
  // End the way the signal would have ended us (core dump included).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnTerminate() {
  std::string text = "uncaught exception";
  if (std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
    }
  }
  if (!g_reporting.exchange(true)) {
    std::vector<std::string> parts = g_command;
    parts.push_back("0");
    parts.push_back(text);
    PreparedCommand command(std::move(parts));
    RunReporter(command.argv.data());
  }
  std::abort();
}

}  // namespace

const std::vector<int>& FatalErrorHook::FatalSignals() {
  static const std::vector<int> signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  return signals;
}

std::string FatalErrorHook::SignalText(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV 内存访问违规";
    case SIGBUS:
      return "SIGBUS 总线错误";
    case SIGFPE:
      return "SIGFPE 算术错误";
    case SIGILL:
      return "SIGILL 非法指令";
    case SIGABRT:
      return "SIGABRT 程序中止";
    default:
      return "signal " + std::to_string(signal);
  }
}

bool FatalErrorHook::Install(std::vector<std::string> command) {
  if (command.empty() || g_installed.exchange(true)) return false;
  g_command = std::move(command);
  g_signal_commands = new std::map<int, std::unique_ptr<PreparedCommand>>();
  for (int signal : FatalSignals()) {
    std::vector<std::string> parts = g_command;
    parts.push_back(std::to_string(signal));
    parts.push_back(SignalText(signal));
    (*g_signal_commands)[signal] = std::make_unique<PreparedCommand>(std::move(parts));
  }
  std::set_terminate(OnTerminate);
  // A stack overflow of the installing (window) thread still gets its report:
  // the handler runs there on a stack of its own.
  static char alternate_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  (void)::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : FatalSignals()) (void)::sigaction(signal, &action, nullptr);
  return true;
}

}  // namespace pixora
