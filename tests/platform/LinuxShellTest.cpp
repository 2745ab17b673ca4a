/*
 * Tests LinuxShell by putting a fake xdg-open first in PATH. The script writes each of its
 * arguments, followed by |, into a FIFO that the test reads. This shows how many arguments arrived
 * and their exact text. TearDown restores PATH and removes the folder after each test.
 */
#include "platform/LinuxShell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/HiddenAttribute.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// A folder put in front of PATH holding a fake xdg-open that writes its
// arguments into a FIFO, so the test can wait for the detached program
// without sleeping.
class FakeXdgOpen : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs from sharing a folder.
    dir_ = fs::temp_directory_path() / ("pixora-shell-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fifo_ = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    const fs::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << fifo_ << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    // An unset PATH is kept as empty and restored as empty.
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // What the fake program wrote, or "" after a generous time-out.
  std::string ReadFifo() {
    // O_NONBLOCK lets open return before any writer exists; poll then waits up to 10 s each round.
    int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string out;
    pollfd p{fd, POLLIN, 0};
    char buffer[512];
    while (::poll(&p, 1, 10000) > 0) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A read returns 0 both before a writer opens and after it closes; only data already
      // gathered tells the two apart.
      if (n <= 0) {
        if (!out.empty()) break;  // writer closed after writing
        continue;                 // no writer yet
      }
      out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
  }

  fs::path dir_;
  std::string fifo_;
  std::string old_path_;
};

TEST_F(FakeXdgOpen, OpenAddressHandsTheAddressToXdgOpenAsOneArgument) {
  LinuxShell shell;
  // The spaces, & and $(id) arrive unchanged in one argument, so no shell split or expanded the
  // address.
  ASSERT_TRUE(shell.OpenAddress("https://example.invalid/a b?x=1&y=$(id)"));
  EXPECT_EQ(ReadFifo(), "https://example.invalid/a b?x=1&y=$(id)|");
}

TEST_F(FakeXdgOpen, StartProgramRunsThePathAndUnknownProgramsFail) {
  LinuxShell shell;
  ASSERT_TRUE(shell.StartProgram((dir_ / "xdg-open").string()));
  // Called with no arguments, printf still applies its format once, giving a lone |.
  EXPECT_EQ(ReadFifo(), "|");
  EXPECT_FALSE(shell.StartProgram((dir_ / "no-such-program").string()));
  EXPECT_FALSE(shell.OpenAddress(""));
}

TEST(LinuxShellDeathTest, EndProcessExitsWithCodeZero) {
  // The threadsafe style re-runs the test binary for the child instead of forking it as it stands.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LinuxShell().EndProcess(), testing::ExitedWithCode(0), "");
}

TEST(HiddenAttribute, SucceedsOnExistingFilesOnlyAndChangesNothing) {
  const fs::path file = fs::temp_directory_path() / ("pixora-hidden-" + std::to_string(::getpid()));
  // The file does not exist yet, so the call must fail.
  EXPECT_FALSE(SetHiddenAttribute(file.string()));
  std::ofstream(file) << "x";
  const auto before = fs::status(file).permissions();
  EXPECT_TRUE(SetHiddenAttribute(file.string()));
  // Success leaves the permissions as they were and the file in place.
  EXPECT_EQ(fs::status(file).permissions(), before);
  EXPECT_TRUE(fs::exists(file));
  fs::remove(file);
}

}  // namespace
}  // namespace pixora
