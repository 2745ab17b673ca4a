/*
 * Builds the fixtures for start-up service tests. It provides a loopback file server, the address
 * of a mirror that does not answer, and a rig that joins the recorders, a fixed clock and a run
 * log into one ServiceContext. The run log can be read back as messages.
 */
#include "tests/support/services_TestRig.h"

#include "platform/FileSystem.h"
#include "tests/support/LocalTime.h"
#include "tests/support/http_Socket.h"
#include "text/TextMarkers.h"
#include "ui/StartupWindowDesign.h"

namespace pixora::test {
namespace {

// A fixed local time, so the clock and the run-log file that LogMessages reads stay the same on
// every run.
std::tm LogDay() {
  return LocalTime(2026, 12, 12, 9);
}

}  // namespace

FileServer::FileServer() {
  // One request per connection: a kept-alive one would hold up the server's end.
  server_.server().set_keep_alive_max_count(1);
  server_.server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    // The handler runs on server threads while Put runs on the test thread, so both take the same
    // mutex.
    std::lock_guard lock(mutex_);
    auto it = files_.find(request.path);
    if (it == files_.end()) {
      response.status = 404;
      return;
    }
    response.set_content(it->second, "application/octet-stream");
  });
  (void)server_.Start();
}

void FileServer::Put(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(body);
}

std::string DownMirror() {
  int port = 0;
  ListenLoopback(&port);  // closed again at once: nothing listens there
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// Members are initialised in declaration order. temp_ comes first, so program_dir() is usable
// here, and context comes last, so every member it refers to already exists.
ServicesRig::ServicesRig()
    : startup(StartupWindowDesign()),
      clock(LogDay()),
      run_log(program_dir(), clock),
      context{
          .startup_window = startup,
          .dialogs = dialogs,
          .shell = shell,
          .run_log = run_log,
          .endpoints = endpoints,
          .identity = {"Pixora", "3.8", "pixora"},
          .program_dir = program_dir(),
          .documents_dir = temp_.path() + "/",
          .desktop_dir = desktop_dir(),
          .close_startup_window = [this] { ++closed; },
      } {
  (void)FileSystem::CreateDirectoryTree(program_dir() + "/data");
  (void)FileSystem::CreateDirectoryTree(desktop_dir());
}

std::vector<std::string> ServicesRig::LogMessages() const {
  const std::string text = FileSystem::ReadFile(run_log.LogPath(clock.Now())).value_or("");
  std::vector<std::string> messages;
  // A line with no run of three spaces is skipped. A line such as "<time>   Started" yields
  // "Started". Each message goes to the front, so the result runs in the reverse of the file's
  // line order.
  for (std::string_view line : SplitText(text, "\r\n")) {
    const size_t gap = line.find("   ");
    if (gap != std::string_view::npos) messages.emplace(messages.begin(), line.substr(gap + 3));
  }
  return messages;
}

}  // namespace pixora::test
