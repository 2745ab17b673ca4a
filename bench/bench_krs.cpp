// Singer-photo extraction of 200 MB of cache files against reading the same
// files with `cat` into /dev/null. Both run on a warm page cache; the
// extraction also writes every portrait out as a file of its own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "bench/bench_collect_support.h"
#include "collect/SingerPhotos.h"
#include "platform/FileSystem.h"
#include "platform/WallClock.h"
#include "settings/Endpoints.h"
#include "task/TaskClock.h"
#include "task/TaskRunner.h"
#include "ui/MainWindowDesign.h"

namespace pixora::bench {
namespace {

constexpr int kFiles = 20;
constexpr size_t kFileSize = 10 << 20;  // 20 x 10 MB = 200 MB
constexpr size_t kPictureSize = 256 << 10;

// Pauses between files are not what is measured here.
constexpr double kNoPauses = 1e12;

std::string MakeCacheFile(std::mt19937& random) {
  std::string data = "KRS cache header";
  std::uniform_int_distribution<int> byte(0, 255);
  while (data.size() < kFileSize) {
    data += kPictureMarker;
    const size_t start = data.size();
    data.resize(start + kPictureSize - kPictureMarker.size());
    // Like the entropy-coded data of a JPEG: every 0xFF is followed by a
    // stuffed 0x00, so no marker appears by chance.
    for (size_t i = start; i < data.size(); ++i) {
      data[i] = static_cast<char>(byte(random));
      if (data[i] == '\xFF' && i + 1 < data.size()) data[++i] = '\0';
    }
  }
  return data;
}

double Seconds(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_KrsExtraction(benchmark::State& state) {
  TempFolder temp;
  const std::string cache = temp.path() + "/config/KuGou8/SingerImg";
  const std::string save = temp.path() + "/save";
  if (!FileSystem::CreateDirectoryTree(cache)) state.SkipWithError("cannot make the cache folder");
  std::mt19937 random(7);
  const std::string file = MakeCacheFile(random);
  for (int i = 0; i < kFiles; ++i) {
    if (!FileSystem::WriteFileAtomic(cache + "/singer" + std::to_string(i) + ".krs", file))
      state.SkipWithError("cannot write the cache files");
  }
  const std::string cat = "cat " + cache + "/*.krs > /dev/null";
  if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");  // warms the cache

  Endpoints endpoints;
  SilentDialogs dialogs;
  SystemWallClock clock;
  TaskClock no_pauses(kNoPauses);
  double cat_total = 0;
  double extraction_total = 0;
  double copy_total = 0;
  for (auto _ : state) {
    std::error_code ignored;
    std::filesystem::remove_all(save, ignored);
    auto begin = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    const double cat_seconds = Seconds(begin);

    WindowModel main(MainWindowDesign());
    main.SetText("编辑框_目录", PropertyId::Content, save);
    main.SetBool("选择框_预览图片", PropertyId::Checked, state.range(0) != 0);
    CollectContext context{main, endpoints, dialogs, clock, temp.path(), temp.path() + "/config"};
    TaskRunner runner(no_pauses);
    begin = std::chrono::steady_clock::now();
    runner.StartTask([&] { ExtractSingerPhotos(context); });
    runner.JoinAll();
    const double extraction_seconds = Seconds(begin);

    // Floor of any extraction that writes its pictures: copying the written
    // pictures once more (read them, write them into fresh files).
    const std::string copy = temp.path() + "/copy";
    std::filesystem::remove_all(copy, ignored);
    begin = std::chrono::steady_clock::now();
    if (std::system(("cp -r " + save + " " + copy).c_str()) != 0) state.SkipWithError("cp failed");
    copy_total += Seconds(begin);

    state.SetIterationTime(extraction_seconds);
    cat_total += cat_seconds;
    extraction_total += extraction_seconds;
  }
  state.counters["cat_ms"] = 1000 * cat_total / static_cast<double>(state.iterations());
  state.counters["ratio_to_cat"] = extraction_total / cat_total;
  state.counters["copy_ms"] = 1000 * copy_total / static_cast<double>(state.iterations());
  state.counters["ratio_to_copy"] = extraction_total / copy_total;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * file.size());
}
// Argument: preview switch (1, as designed: every picture goes to the preview box).
BENCHMARK(BM_KrsExtraction)
    ->ArgName("preview")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pixora::bench

BENCHMARK_MAIN();
