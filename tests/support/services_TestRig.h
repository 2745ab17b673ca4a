#pragma once
// Everything a start-up service needs, pointed at a temporary program folder,
// a temporary desktop and Documents folder, recording dialogs and shell, and
// a loopback web server whose files the test sets.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SystemShell.h"
#include "services/ServiceContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/collect_TestRig.h"
#include "tests/support/http_HttplibServer.h"
#include "ui/WindowModel.h"

namespace pixora::test {

class RecordingShell final : public SystemShell {
 public:
  bool OpenAddress(std::string_view address) override {
    std::lock_guard lock(mutex_);
    opened_.emplace_back(address);
    return true;
  }
  bool StartProgram(std::string_view path) override {
    std::lock_guard lock(mutex_);
    started_.emplace_back(path);
    return true;
  }
  void EndProcess() override {}
  std::vector<std::string> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }
  std::vector<std::string> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> started_;
  std::vector<std::string> opened_;
};

// Serves files set by the test at any path; other paths give 404.
class FileServer {
 public:
  FileServer();
  void Put(const std::string& path, std::string body);
  std::string Url(const std::string& path) const { return server_.Url(path); }

 private:
  HttplibServer server_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
};

// The base address of a mirror that does not answer ("/" at the end).
std::string DownMirror();

class ServicesRig {
 public:
  ServicesRig();

  // The run-log messages, oldest first, without their time.
  std::vector<std::string> LogMessages() const;
  std::string program_dir() const { return temp_.path() + "/程序"; }
  std::string desktop_dir() const { return temp_.path() + "/桌面/"; }

  TempFolder temp_;
  FileServer server;
  WindowModel startup;
  testing::RecordingDialogs dialogs;
  RecordingShell shell;
  testing::FixedWallClock clock;
  RunLog run_log;
  Endpoints endpoints;
  int closed = 0;  // times the start-up window was closed
  ServiceContext context;
};

}  // namespace pixora::test
