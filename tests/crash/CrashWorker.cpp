// The program's file writes, done over and over until the crash test kills
// the process: saving the settings, writing the run log, saving pictures, or
// downloading an update. Usage: see tests/crash/CrashWorkload.h.

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

#include "collect/PictureSaving.h"
#include "services/SelfUpdate.h"
#include "services/StartupControls.h"
#include "settings/ControlStateStore.h"
#include "settings/RunLog.h"
#include "task/CurrentTask.h"
#include "tests/crash/CrashWorkload.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"

namespace pixora::crash {
namespace {

void SayReady() {
  (void)!::write(STDOUT_FILENO, kReady.data(), kReady.size());
}

class FixedClock final : public WallClock {
 public:
  std::tm Now() const override { return LogTime(); }
};

class AcceptingDialogs final : public Dialogs {
 public:
  void Information(std::string_view, std::string_view) override {}
  DialogAnswer Confirm(std::string_view, std::string_view) override { return DialogAnswer::Ok; }
};

class QuietShell final : public SystemShell {
 public:
  bool OpenAddress(std::string_view) override { return true; }
  bool StartProgram(std::string_view) override { return true; }
  void EndProcess() override {}
};

[[noreturn]] void SaveSettings(const std::string& program_dir) {
  WindowModel main(MainWindowDesign());
  const ControlStateStore store(program_dir);
  SayReady();
  for (int g = 0;; ++g) {
    FillWindow(main, g % 2 == 0 ? ValueSet::New : ValueSet::Old);
    std::string path;
    (void)store.SaveEditBoxState(main, path);
    (void)store.SaveCheckBoxState(main, path);
  }
}

[[noreturn]] void WriteLog(const std::string& program_dir, int round) {
  const FixedClock clock;
  const RunLog log(program_dir, clock);
  SayReady();
  for (int n = 1;; ++n) log.WriteRunLog(LogMessage(round, n));
}

[[noreturn]] void SavePictures(const std::string& save_dir, int first) {
  SayReady();
  for (int k = first;; ++k) (void)SavePicture(save_dir + "/" + PictureName(k), Picture(k));
}

// Accepts the update offered by `mirror` again and again, each time waiting
// until the download has ended and the new program has its name (or failed).
[[noreturn]] void Update(const std::string& program_dir, const std::string& mirror) {
  using namespace startup_controls;
  WindowModel startup(StartupWindowDesign());
  AcceptingDialogs dialogs;
  QuietShell shell;
  FixedClock clock;
  const RunLog log(program_dir, clock);
  const Endpoints endpoints;
  ServiceContext context{
      startup,     dialogs, shell, log, endpoints, {"Pixora", "3.8", std::string(kSoftwareId)},
      program_dir, "",      "",    {}};
  SelfUpdate update(context);
  std::mutex mutex;
  std::condition_variable changed;
  startup.Subscribe([&](const ControlName&, Property) {
    std::lock_guard lock(mutex);
    changed.notify_all();
  });
  auto ended = [&] {
    return startup.GetBool(kOpenNewButton, PropertyId::Visible) ||
           startup.GetText(kUpdateLabel, PropertyId::Caption).starts_with("抱歉");
  };
  // The two-second pause after a download is not what is tried here.
  const TaskClock fast(1000);
  SayReady();
  for (;;) {
    startup.SetBool(kOpenNewButton, PropertyId::Visible, false);
    startup.SetText(kUpdateLabel, PropertyId::Caption, "");
    {
      CurrentTask::Scope scope({.clock = &fast});
      update.UpdateCheck(mirror);
    }
    std::unique_lock lock(mutex);
    changed.wait(lock, ended);
  }
}

}  // namespace
}  // namespace pixora::crash

int main(int argc, char** argv) {
  using namespace pixora::crash;
  if (argc < 3) return 2;
  const std::string_view mode = argv[1];
  const std::string folder = argv[2];
  const std::string more = argc > 3 ? argv[3] : "";
  if (mode == kSettings) SaveSettings(folder);
  if (mode == kRunLog) WriteLog(folder, std::stoi(more));
  if (mode == kPictures) SavePictures(folder, std::stoi(more));
  if (mode == kUpdate) Update(folder, more);
  return 2;
}
