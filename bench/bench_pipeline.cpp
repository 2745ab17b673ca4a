// Overhead of the keyword collection over its own fixed pauses: one word with
// 200 matches against a loopback service, with the real pauses. The floor is
// the sum of the pauses the run makes; the ratio wall time / floor shows what
// requests, downloads, previews and file writes add on top.

#include <benchmark/benchmark.h>

#include <chrono>

#include "settings/Endpoints.h"
#include "task/TaskClock.h"
#include "task/TaskRunner.h"
#include "bench/bench_collect_support.h"
#include "collect/KeywordCollection.h"
#include "platform/WallClock.h"
#include "ui/MainWindowDesign.h"

namespace pixora::bench {
namespace {

constexpr int kMatches = 200;
constexpr size_t kPictureSize = 60000;

// Per word: three 20 ms steps; per match: five 20 ms steps and 99 ms.
constexpr double kFloorSeconds = (3 * 20 + kMatches * (5 * 20 + 99)) / 1000.0;

void BM_KeywordPipeline(benchmark::State& state) {
  const std::string picture(kPictureSize, 'p');
  std::string escaped_base;  // the server's address as the service writes it: "\/" for "/"
  LoopbackServer server([&](const std::string& target) -> std::string {
    if (target.starts_with("/p/")) return picture;
    const size_t at = target.find("start=") + 6;
    const std::string start = target.substr(at, target.find('&', at) - at);
    return R"({"errno":"0","total":")" + std::to_string(kMatches) + R"(","data":[{"url":")" +
           escaped_base + "\\/p\\/" + start + R"(.jpg"}]})";
  });
  for (char c : server.base()) escaped_base += c == '/' ? std::string("\\/") : std::string(1, c);

  Endpoints endpoints;
  endpoints.wallpaper = server.base();
  SilentDialogs dialogs;
  SystemWallClock clock;
  for (auto _ : state) {
    TempFolder temp;
    WindowModel main(MainWindowDesign());
    main.SetText("编辑框_目录", PropertyId::Content, temp.path());
    main.SetText("编辑框_搜索词", PropertyId::Content, "wallpaper");
    CollectContext context{main, endpoints, dialogs, clock, temp.path(), temp.path()};
    TaskClock clock_of_run(state.range(0) ? 1.0 : 1e12);
    TaskRunner runner(clock_of_run);
    const auto begin = std::chrono::steady_clock::now();
    runner.StartTask([&] { CollectByKeywords(context); });
    runner.JoinAll();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(wall.count());
    if (state.range(0)) {
      state.counters["floor_s"] = kFloorSeconds;
      state.counters["wall_over_floor"] = wall.count() / kFloorSeconds;
    }
  }
}
// Argument 1: the real pauses (the figure that counts); 0: no pauses, what
// the requests, downloads and saves alone cost.
BENCHMARK(BM_KeywordPipeline)
    ->ArgName("real_pauses")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace pixora::bench

BENCHMARK_MAIN();
