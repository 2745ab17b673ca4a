// Sequential HTTP requests against a loopback cpp-httplib server: 2,000
// HttpFetch calls of a 1 KB JSON answer and 200 SimpleDownload calls of a
// 300 KB picture, each against the curl command-line tool fetching the same
// URLs in one process (which reuses its connection).

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "http/HttpFetch.h"
#include "http/SimpleDownload.h"

namespace pixora::bench {
namespace {

// Each measured pass makes this many HttpFetch calls, and one curl process is given the same
// number of URL entries to compare against.
constexpr int kJsonRequests = 2000;
constexpr int kPictureRequests = 200;

// Appends records with rising ids until the text reaches at least 1000 bytes, so the answer is
// just over 1 KB rather than exactly 1 KB.
std::string MakeJson() {
  std::string json = "{\"errno\":\"0\",\"total\":\"1\",\"data\":[";
  for (int i = 0; json.size() < 1000; ++i) {
    json +=
        "{\"id\":" + std::to_string(i) + ",\"url\":\"http://p/" + std::to_string(i) + ".jpg\"},";
  }
  // Every record ends in a comma, so the last character is always one; overwriting it with ']'
  // closes the array.
  json.back() = ']';
  return json + "}";
}

std::string MakePicture() {
  // The fixed seed makes every run serve identical bytes. They are random data, not a decodable
  // picture.
  std::mt19937 random(3);
  std::string picture(300 * 1024, '\0');
  for (char& c : picture) c = static_cast<char>(random());
  return picture;
}

class LoopbackServer {
 public:
  LoopbackServer() : json_(MakeJson()), picture_(MakePicture()) {
    // The high limit keeps curl's single reused connection open for all 2,000 requests instead of
    // being closed partway.
    server_.set_keep_alive_max_count(1000000);
    server_.set_tcp_nodelay(true);
    server_.Get("/data.json", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(json_, "application/json");
    });
    server_.Get("/pic.jpg", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(picture_, "image/jpeg");
    });
    // Binds to a free port chosen by the system; Url builds every address from it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening runs on its own thread. The loop below waits until the server accepts, so the
    // first request cannot race its start-up.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    // stop must come before join, or listen_after_bind never returns and the join blocks.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::string json_;
  std::string picture_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A function-local static builds the server on first use, shares it between both benchmarks and
// destroys it at program exit.
LoopbackServer& Server() {
  static LoopbackServer server;
  return server;
}

double Seconds(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Runs the curl tool once over `count` copies of `url`; its wall time in seconds.
double CurlTool(const std::string& url, int count, const std::string& extra_options) {
  // The name depends only on count, so the JSON run (2000) and the picture run (200) write
  // different files.
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("pixora_bench_http_" + std::to_string(count));
  {
    std::ofstream out(config);
    // Each url/output pair is one transfer in curl's config format, and writing to /dev/null
    // discards the body.
    for (int i = 0; i < count; ++i) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
  }
  const std::string command = "curl -s " + extra_options + " -K " + config.string();
  const auto begin = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds(begin);
  std::filesystem::remove(config);
  return status == 0 ? seconds : -1;
}

// The ratio equals curl's time over ours. Example: 2,000 requests taking 2 s here and 1 s in curl
// give 1000 and 2000 req/s, a ratio of 0.5.
void Report(benchmark::State& state, int requests, double ours, double curl) {
  state.SetIterationTime(ours);
  state.counters["req_per_s"] = requests / ours;
  state.counters["curl_req_per_s"] = requests / curl;
  state.counters["ratio_to_curl"] = (requests / ours) / (requests / curl);
}

void BM_HttpFetchJson(benchmark::State& state) {
  HttpRequestOptions options;
  options.url = Server().Url("/data.json");
  // A probe request outside the timed part; if it fails, the run is marked skipped.
  if (HttpFetch(options).status != "200 OK") state.SkipWithError("server not reachable");
  for (auto _ : state) {
    // curl runs before the timer starts, and with manual time only our loop is reported as the
    // iteration time.
    const double curl = CurlTool(options.url, kJsonRequests, "");
    if (curl < 0) state.SkipWithError("curl failed");
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kJsonRequests; ++i) benchmark::DoNotOptimize(HttpFetch(options));
    Report(state, kJsonRequests, Seconds(begin), curl);
  }
}
// One iteration per repetition means each repetition is exactly one full batch, and only mean,
// median and spread are printed.
BENCHMARK(BM_HttpFetchJson)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Argument: 1 compares with `curl -0` (HTTP/1.0 like SimpleDownload, a new
// connection per picture), 0 with plain curl (HTTP/1.1, one connection).
void BM_SimpleDownloadPicture(benchmark::State& state) {
  const std::string url = Server().Url("/pic.jpg");
  // Any size other than the full 300 KB picture counts as an unreachable server.
  if (SimpleDownload(url).size() != 300 * 1024) state.SkipWithError("server not reachable");
  const std::string curl_options = state.range(0) ? "-0" : "";
  for (auto _ : state) {
    const double curl = CurlTool(url, kPictureRequests, curl_options);
    if (curl < 0) state.SkipWithError("curl failed");
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kPictureRequests; ++i) benchmark::DoNotOptimize(SimpleDownload(url));
    Report(state, kPictureRequests, Seconds(begin), curl);
  }
}
BENCHMARK(BM_SimpleDownloadPicture)
    ->ArgName("curl_http10")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pixora::bench

BENCHMARK_MAIN();
