// The program killed (SIGKILL) at random moments while it saves settings,
// writes the run log, saves pictures and downloads an update. A worker
// process does each of these over and over; after every kill the files it
// was writing are checked: whole, and either the old or the new content.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "settings/ControlStateStore.h"
#include "settings/RunLog.h"
#include "tests/crash/CrashWorkload.h"
#include "tests/support/TempFolder.h"
#include "tests/support/services_TestRig.h"
#include "text/DateTimeText.h"
#include "text/TextMarkers.h"
#include "ui/MainWindowDesign.h"

extern char** environ;

namespace pixora {
namespace {

using namespace std::chrono_literals;
using crash::ValueSet;

constexpr int kKills = 30;  // per kind of write

// One run of the worker, killed when the object goes.
class Worker {
 public:
  explicit Worker(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ready_fd_ = out[0];
  }
  ~Worker() {
    Kill();
    if (ready_fd_ >= 0) ::close(ready_fd_);
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // True once the worker has begun its loop.
  bool WaitReady() {
    if (pid_ < 0) return false;
    pollfd fd{ready_fd_, POLLIN, 0};
    char line[16];
    return ::poll(&fd, 1, 60'000) == 1 && ::read(ready_fd_, line, sizeof line) > 0;
  }
  // SIGKILL, and waits until the process is gone. True when it was still
  // running (it never ends by itself).
  bool Kill() {
    if (pid_ < 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int ready_fd_ = -1;
};

// Lets the worker run for a random while, then kills it.
class Killer {
 public:
  explicit Killer(std::chrono::microseconds longest) : longest_(longest) {}
  void Run(const std::vector<std::string>& args) {
    Worker worker(args);
    ASSERT_TRUE(worker.WaitReady());
    // Not a wait for anything: the kill lands at a random moment of the work.
    std::this_thread::sleep_for(std::chrono::microseconds(random_() % longest_.count()));
    ASSERT_TRUE(worker.Kill()) << "the worker ended by itself";
  }

 private:
  std::chrono::microseconds longest_;
  std::mt19937 random_{2024};
};

// Files of a folder whose names show an unfinished atomic write.
int Leftovers(const std::string& folder) {
  int count = 0;
  for (const std::string& name :
       FileSystem::ListDirectory(folder).value_or(std::vector<std::string>()))
    count += name.find(".part-") != std::string::npos;
  return count;
}

TEST(CrashSafety, SettingsHoldTheOldOrTheNewValues) {
  TempFolder temp;
  const std::string program = temp.path() + "/程序";
  ASSERT_TRUE(FileSystem::CreateDirectoryTree(program + "/data"));
  const ControlStateStore store(program);
  {
    WindowModel main(MainWindowDesign());
    crash::FillWindow(main, ValueSet::Old);
    std::string path;
    (void)store.SaveEditBoxState(main, path);
    (void)store.SaveCheckBoxState(main, path);
  }
  Killer killer(20ms);
  std::map<std::string, int> outcomes;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    killer.Run({PIXORA_CRASH_WORKER, std::string(crash::kSettings), program});
    WindowModel restored(MainWindowDesign());
    std::string path;
    (void)store.RestoreEditBoxState(restored, path);
    (void)store.RestoreCheckBoxState(restored, path);
    const bool edit_old = crash::EditBoxesHold(restored, ValueSet::Old);
    const bool edit_new = crash::EditBoxesHold(restored, ValueSet::New);
    const bool check_old = crash::CheckBoxesHold(restored, ValueSet::Old);
    const bool check_new = crash::CheckBoxesHold(restored, ValueSet::New);
    ASSERT_TRUE(edit_old || edit_new) << "edit boxes hold neither set";
    ASSERT_TRUE(check_old || check_new) << "check boxes hold neither set";
    ++outcomes[std::string(edit_old ? "old" : "new") + (check_old ? "/old" : "/new")];
  }
  // Kills landed between the two writes of a save as well as after both.
  std::cout << "settings after the kills (edit boxes/check boxes):";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << outcome << " " << count;
  std::cout << "; unfinished writes left: " << Leftovers(program + "/data") << "\n";
}

TEST(CrashSafety, RunLogHoldsOnlyWholeEntries) {
  TempFolder temp;
  const std::string program = temp.path() + "/程序";
  ASSERT_TRUE(FileSystem::CreateDirectoryTree(program + "/data"));
  const std::string log_path =
      RunLog(program, testing::FixedWallClock(crash::LogTime())).LogPath(crash::LogTime());
  const std::string stamp = DateTimeText(crash::LogTime()) + "   ";
  Killer killer(20ms);
  size_t entries = 0;
  std::string before;  // the log after the kill before
  for (int round = 1; round <= kKills; ++round) {
    SCOPED_TRACE(round);
    killer.Run({PIXORA_CRASH_WORKER, std::string(crash::kRunLog), program, std::to_string(round)});
    const std::string text = FileSystem::ReadFile(log_path).value_or("");
    ASSERT_TRUE(text.ends_with(before)) << "earlier entries were lost";
    before = text;
    ASSERT_TRUE(text.empty() || text.ends_with("\r\n")) << "the last entry is cut";
    const std::string lines = text.empty() ? "" : text.substr(0, text.size() - 2);
    // Newest first: each worker's entries from its last down to its first,
    // the workers from the last to the first.
    std::vector<std::string_view> got = SplitText(lines, "\r\n");
    if (text.empty()) got.clear();
    size_t at = 0;
    for (int r = round; r >= 1 && at < got.size(); --r) {
      const std::string prefix = stamp + "条目" + std::to_string(r) + "-";
      if (!got[at].starts_with(prefix)) continue;  // killed before its first entry
      const int newest = std::stoi(std::string(got[at].substr(prefix.size())));
      for (int n = newest; n >= 1; --n, ++at) {
        ASSERT_LT(at, got.size()) << "entries of round " << r << " lost";
        ASSERT_EQ(got[at], stamp + crash::LogMessage(r, n)) << "line " << at;
      }
    }
    ASSERT_EQ(at, got.size()) << "a line that is no whole entry: " << got[at];
    entries = got.size();
  }
  std::cout << "run log after " << kKills << " kills: " << entries << " whole entries\n";
}

TEST(CrashSafety, PicturesAreNeverTruncated) {
  TempFolder temp;
  const std::string save = temp.path() + "/保存";
  ASSERT_TRUE(FileSystem::CreateDirectory(save));
  Killer killer(20ms);
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    killer.Run(
        {PIXORA_CRASH_WORKER, std::string(crash::kPictures), save, std::to_string(kill * 100'000)});
    for (const std::string& name :
         FileSystem::ListDirectory(save).value_or(std::vector<std::string>())) {
      if (name.find(".part-") != std::string::npos) continue;
      const int k = crash::PictureNumber(FileSystem::ReadFile(save + "/" + name).value_or(""));
      ASSERT_GE(k, 0) << name << " is no whole picture";
      EXPECT_EQ(crash::PictureName(k), name);
    }
  }
  std::cout << "pictures after " << kKills
            << " kills: all whole; unfinished writes left: " << Leftovers(save) << "\n";
}

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileIdentity Identity(const std::string& native_path) {
  struct stat st {};
  if (::stat(native_path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The worker runs from the program folder, as the program does, and the
// version file names either that very program or a new name beside it.
TEST(CrashSafety, UpdateNeverTouchesTheRunningProgram) {
  TempFolder temp;
  const std::string program_dir = temp.path() + "/程序";
  ASSERT_TRUE(FileSystem::CreateDirectoryTree(program_dir + "/data"));
  const std::string running = "pixora-crash-worker";
  const std::string running_native = FileSystem::NativePath(program_dir + "/" + running);
  // The running program is a second name of a copy of the worker kept beside
  // the program folder, so that a write into the running program shows there.
  const std::string original = temp.path() + "/" + running;
  const std::string original_native = FileSystem::NativePath(original);
  const std::string worker = FileSystem::ReadFile(PIXORA_CRASH_WORKER).value_or("");
  ASSERT_FALSE(worker.empty());
  ASSERT_TRUE(FileSystem::WriteFileAtomic(original, worker));
  ASSERT_EQ(::chmod(original_native.c_str(), 0755), 0);
  const FileIdentity before = Identity(original_native);
  auto place_program = [&] {
    ::unlink(running_native.c_str());
    return ::link(original_native.c_str(), running_native.c_str()) == 0;
  };
  ASSERT_TRUE(place_program());

  test::FileServer mirror;
  const std::string& new_program = crash::NewProgram();
  mirror.Put("/new/program", new_program);
  const std::vector<std::string> names = {running, "pixora-新版.bin"};
  Killer killer(150ms);
  int replaced = 0;
  int cut = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    const std::string& name = names[static_cast<size_t>(kill) % names.size()];
    mirror.Put("/m/pixora/index.json", crash::VersionFile(name, mirror.Url("/new/program")));
    killer.Run({running_native, std::string(crash::kUpdate), program_dir, mirror.Url("/m/")});

    // The running program's own file was never written to.
    ASSERT_EQ(Identity(original_native), before);
    // Under the program's name: the running program, or the whole new one.
    if (!(Identity(running_native) == before)) {
      ASSERT_EQ(FileSystem::ReadFile(program_dir + "/" + running).value_or(""), new_program);
      ++replaced;
      ASSERT_TRUE(place_program());
    }
    const FileValue<std::string> other = FileSystem::ReadFile(program_dir + "/" + names[1]);
    if (other) {
      ASSERT_TRUE(*other == new_program) << "the new program under its name is not whole";
      ++replaced;
      ASSERT_TRUE(FileSystem::RemoveFile(program_dir + "/" + names[1]));
    }
    for (const std::string& n : names) {
      if (FileSystem::Exists(program_dir + "/" + n + ".part")) {
        ++cut;
        ASSERT_TRUE(FileSystem::RemoveFile(program_dir + "/" + n + ".part"));
      }
    }
  }
  EXPECT_TRUE(FileSystem::ReadFile(original).value_or("") == worker);
  std::cout << "update after " << kKills << " kills: " << cut << " cut downloads left as .part, "
            << replaced << " times the new program took its name whole\n";
}

}  // namespace
}  // namespace pixora
