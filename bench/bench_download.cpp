// A segmented download of a 1 GiB file from nginx on loopback with 2 threads,
// against aria2c (-x2 -s2 -k1M: two connections, 1 MiB pieces) and the curl
// tool (one connection) fetching the same file in the same run. Reports the
// throughputs, the ratios and the peak memory (VmHWM) of this process, next
// to that of the tools.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/SegmentedDownloader.h"

extern char** environ;

namespace pixora::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The source file is 1 GiB.
constexpr long long kFileSize = 1LL << 30;
constexpr double kMiB = 1 << 20;
// Written into the otherwise sparse source file, so that a byte at the wrong
// place in a download shows.
constexpr long long kMarkStep = 64LL << 20;
constexpr size_t kMarkBytes = 4096;
constexpr long long kMarkOffset = 12345;

double Seconds(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Each mark is letters that depend on its 64 MiB block. At block 0 it is "ABC…Z" repeating; at
// block 1 it starts at 'B'.
std::string Mark(long long position) {
  std::string mark(kMarkBytes, '\0');
  for (size_t i = 0; i < mark.size(); ++i)
    mark[i] = static_cast<char>('A' + (position / kMarkStep + static_cast<long long>(i)) % 26);
  return mark;
}

bool WriteSource(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // ftruncate gives the full size without writing any data, so only the marks take disk blocks.
  bool ok = ::ftruncate(fd, kFileSize) == 0;
  for (long long at = kMarkOffset; ok && at < kFileSize; at += kMarkStep) {
    const std::string mark = Mark(at);
    ok = ::pwrite(fd, mark.data(), mark.size(), at) == static_cast<ssize_t>(mark.size());
  }
  return ::close(fd) == 0 && ok;
}

// The right size, and every mark where the source has it.
bool SameAsSource(const fs::path& path) {
  std::error_code error;
  // The size is checked first, so a short file fails before any pread.
  if (fs::file_size(path, error) != static_cast<std::uintmax_t>(kFileSize) || error) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool same = true;
  std::string read(kMarkBytes, '\0');
  for (long long at = kMarkOffset; same && at < kFileSize; at += kMarkStep) {
    same = ::pread(fd, read.data(), read.size(), at) == static_cast<ssize_t>(read.size()) &&
           read == Mark(at);
  }
  ::close(fd);
  return same;
}

// Binds port 0 to learn a free port, then closes the socket. Returns 0 when either step fails.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// A successful connect means a server is listening on the port.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The first of the names that is an executable file, looked up in PATH (and
// in /usr/sbin, where nginx lives).
std::optional<std::string> FindProgram(const std::string& name) {
  // Without PATH, "/usr/bin:/bin" is used. The sbin folders are always appended.
  std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  path += ":/usr/sbin:/sbin";
  size_t from = 0;
  // The condition from <= size makes the last segment count too, even when it is empty.
  while (from <= path.size()) {
    const size_t end = std::min(path.find(':', from), path.size());
    const fs::path candidate = fs::path(path.substr(from, end - from)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = end + 1;
  }
  return std::nullopt;
}

// Starts a program with its output on /dev/null (or in `log`); 0 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

struct ToolRun {
  bool ok = false;
  double seconds = 0;
  double peak_rss_mib = 0;
};

ToolRun RunTool(const std::vector<std::string>& argv) {
  ToolRun run;
  // The time includes starting the process.
  const auto begin = Clock::now();
  const pid_t pid = Spawn(argv);
  if (pid == 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = Seconds(begin);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB.
  run.peak_rss_mib = static_cast<double>(usage.ru_maxrss) / 1024;
  return run;
}

// Peak resident memory of this process so far.
double PeakRssMib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line such as "VmHWM:   20480 kB" is read by stod, which skips the spaces and stops at "
    // kB": 20480 / 1024 = 20 MiB.
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  }
  // Without /proc the same peak is taken from getrusage.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A temporary folder with the source file, served by nginx as a child
// process (daemon off, one process) on a free loopback port.
class NginxFile {
 public:
  NginxFile() {
    std::string pattern = (fs::temp_directory_path() / "pixora-bench-XXXXXX").string();
    // Each failure sets error_ and returns early; the benchmark then skips with that text.
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "no temporary folder";
      return;
    }
    dir_ = pattern;
    const std::optional<std::string> nginx = FindProgram("nginx");
    if (!nginx) {
      error_ = "nginx not found (scripts/bench installs it)";
      return;
    }
    fs::create_directory(dir_ / "www");
    if (!WriteSource(dir_ / "www" / "file.bin")) {
      error_ = "cannot write the source file";
      return;
    }
    port_ = FreeLoopbackPort();
    const std::string d = dir_.string();
    // No daemon, no master process and one worker keep nginx the one child that pid_ names. All
    // temporary and log paths stay in the folder.
    std::ofstream(dir_ / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n  access_log off;\n  sendfile on;\n  tcp_nopush on;\n"
        << "  default_type application/octet-stream;\n"
        << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
        << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
        << "  scgi_temp_path " << d << "/scgi;\n"
        << "  server { listen 127.0.0.1:" << port_ << "; root " << d << "/www; }\n}\n";
    pid_ =
        Spawn({*nginx, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"}, d + "/nginx.out");
    // Polls every 20 ms, for up to 10 s, until the port accepts connections.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (pid_ != 0 && !Accepts(port_) && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (pid_ == 0 || !Accepts(port_)) error_ = "nginx did not start (see " + d + "/error.log)";
  }

  ~NginxFile() {
    if (pid_ != 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    // On an error the folder is kept so that its error.log can still be read.
    if (!dir_.empty() && error_.empty()) fs::remove_all(dir_, ignored);
  }

  const std::string& error() const { return error_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }
  fs::path Output(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
  int port_ = 0;
  pid_t pid_ = 0;
  std::string error_;
};

// StartDownload with 2 threads, waiting for the final callback.
ToolRun Segmented(const std::string& url, const fs::path& path) {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<int> final_event;
  ToolRun run;
  SegmentedDownloader downloader;
  std::string save_path = path.string();
  const auto begin = Clock::now();
  const int index =
      downloader.StartDownload(url, save_path, 2, [&](int, int event, long long, long long) {
        // Only the final event ends the wait; progress events are ignored.
        if (event == DownloadEvent::kProgress) return;
        std::lock_guard lock(mutex);
        final_event = event;
        ended.notify_all();
      });
  // A negative index means the download was not started.
  if (index < 0) return run;
  std::unique_lock lock(mutex);
  // If no final event arrives within 5 minutes, the run is not ok.
  if (!ended.wait_for(lock, std::chrono::minutes(5), [&] { return final_event.has_value(); }))
    return run;
  run.seconds = Seconds(begin);
  run.ok = *final_event == DownloadEvent::kComplete;
  run.peak_rss_mib = PeakRssMib();
  return run;
}

void BM_SegmentedDownload1GiB(benchmark::State& state) {
  // The static server is started on the first call and shared by all repetitions.
  static NginxFile server;
  if (!server.error().empty()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  const std::optional<std::string> aria2 = FindProgram("aria2c");
  const std::optional<std::string> curl = FindProgram("curl");
  if (!aria2 || !curl) {
    state.SkipWithError("aria2c or curl not found (scripts/bench installs them)");
    return;
  }
  // Each output is checked and then removed before the next tool runs, so only one 1 GiB copy is
  // on disk at a time.
  for (auto _ : state) {
    const fs::path ours_path = server.Output("ours.bin");
    const ToolRun ours = Segmented(server.Url(), ours_path);
    const bool ours_same = ours.ok && SameAsSource(ours_path);
    fs::remove(ours_path);

    const fs::path aria2_path = server.Output("aria2.bin");
    const ToolRun aria2_run =
        RunTool({*aria2, "-x2", "-s2", "-k1M", "-q", "--allow-overwrite=true",
                 "--auto-file-renaming=false", "-d", aria2_path.parent_path().string(), "-o",
                 aria2_path.filename().string(), server.Url()});
    const bool aria2_same = aria2_run.ok && SameAsSource(aria2_path);
    fs::remove(aria2_path);

    const fs::path curl_path = server.Output("curl.bin");
    const ToolRun curl_run = RunTool({*curl, "-s", "-o", curl_path.string(), server.Url()});
    const bool curl_same = curl_run.ok && SameAsSource(curl_path);
    fs::remove(curl_path);

    if (!ours_same || !aria2_same || !curl_same) {
      state.SkipWithError(!ours_same ? "segmented download failed or differs"
                                     : "aria2c or curl failed or differs");
      return;
    }
    // Manual time is this downloader's time alone; the tools appear only as counters.
    state.SetIterationTime(ours.seconds);
    const double size_mib = kFileSize / kMiB;
    state.counters["MiB_per_s"] = size_mib / ours.seconds;
    state.counters["aria2_MiB_per_s"] = size_mib / aria2_run.seconds;
    state.counters["curl_MiB_per_s"] = size_mib / curl_run.seconds;
    // A ratio above 1 means this downloader was faster. For example, aria2c at 8 s and ours at 4 s
    // give 2.0.
    state.counters["ratio_to_aria2"] = aria2_run.seconds / ours.seconds;
    state.counters["ratio_to_curl"] = curl_run.seconds / ours.seconds;
    state.counters["peak_rss_MiB"] = ours.peak_rss_mib;
    state.counters["aria2_peak_rss_MiB"] = aria2_run.peak_rss_mib;
    state.counters["curl_peak_rss_MiB"] = curl_run.peak_rss_mib;
  }
}
// Five repetitions of one iteration each, reported only as aggregates, in milliseconds.
BENCHMARK(BM_SegmentedDownload1GiB)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pixora::bench

BENCHMARK_MAIN();
