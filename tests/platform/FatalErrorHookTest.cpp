/*
 * Checks FatalErrorHook in death tests. Each body runs in a child process that installs the hook
 * with a shell reporter and then dies. The parent then reads what the reporter appended to a file
 * in the test's own folder. A fatal signal and an uncaught exception each give exactly one line,
 * and a second Install is refused.
 */
#include "platform/FatalErrorHook.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <stdexcept>
#include <thread>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

// A reporter that appends "code|text" to `file`.
std::vector<std::string> Reporter(const std::string& file) {
  // $1 and $2 are the code and text handed to the reporter; the word reporter fills $0 for sh -c.
  return {"/bin/sh", "-c", "printf '%s|%s\\n' \"$1\" \"$2\" >> '" + file + "'", "reporter"};
}

class FatalErrorHookTest : public ::testing::Test {
 protected:
  // The child must report into this test's folder: fork it as it stands.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
  std::string Reports() const { return FileSystem::ReadFile(file_).value_or(""); }
  TempFolder folder_{TempFolderName::Ascii};
  std::string file_ = folder_.path() + "/reports.txt";
};

TEST_F(FatalErrorHookTest, AFatalSignalIsReportedOnceAndStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        if (!FatalErrorHook::Install(Reporter(file_))) std::_Exit(3);
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(Reports(), std::to_string(SIGSEGV) + "|" + FatalErrorHook::SignalText(SIGSEGV) + "\n");
}

TEST_F(FatalErrorHookTest, AnUncaughtExceptionOnAnyThreadIsReportedOnce) {
  EXPECT_EXIT(
      {
        if (!FatalErrorHook::Install(Reporter(file_))) std::_Exit(3);
        std::thread([] { throw std::runtime_error("boom"); }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  // The abort that ends the process is no second report.
  EXPECT_EQ(Reports(), "0|boom\n");
}

TEST_F(FatalErrorHookTest, OnlyTheFirstInstallCounts) {
  EXPECT_EXIT(
      {
        const bool first = FatalErrorHook::Install(Reporter(file_));
        const bool second = FatalErrorHook::Install(Reporter(file_ + ".other"));
        std::_Exit(first && !second ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pixora
