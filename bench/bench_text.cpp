// Throughput of the text helpers on a 5 MB album-list answer, against plain
// std::string::find loops over the same text; how the record extraction
// scales from 1 MB to 8 MB lists, and what a hostile list costs it.

#include <benchmark/benchmark.h>

#include <ctime>

#include <string>
#include <vector>

#include "text/ScriptUnescape.h"
#include "text/TextMarkers.h"

namespace {

constexpr size_t kTextSize = 5 * 1024 * 1024;
constexpr size_t kMiB = 1024 * 1024;

// A list answer as the image-search site sends it: escaped slashes, \uXXXX
// titles, and some raw two-byte text as a page decoded to GBK has.
std::string MakeAlbumList(size_t size) {
  std::string out = R"({"end":false,"total":999999,"list":[)";
  for (int i = 0; out.size() < size - 200; ++i) {
    const std::string n = std::to_string(i);
    out += R"({"id":"a7c3)" + n + R"(","group_title":"\u732b\u54aa\u58c1\u7eb8 )" + n +
           R"( \u9ad8\u6e05","tag":"壁纸","qhimg_url":"https:\/\/p0.qhimg.example\/t01)" + n +
           R"(.jpg","cover_width":1920,"cover_height":1080,"total_count":12,"note":"50%25 a\/b"},)";
  }
  out += R"({"id":"last"}],"next_page":"tail-marker"})";
  return out;
}

const std::string& AlbumListText() {
  static const std::string text = MakeAlbumList(kTextSize);
  return text;
}

void SetThroughput(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ExtractAllBetween(benchmark::State& state) {
  const std::string& text = AlbumListText();
  const pixora::ExtractOptions options{.rule = state.range(0) ? pixora::CaseRule::Insensitive
                                                              : pixora::CaseRule::Sensitive};
  std::vector<std::string> records;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixora::ExtractAllBetween(text, "{", "}", records, options));
  }
  state.counters["records"] = static_cast<double>(records.size());
  SetThroughput(state, text.size());
}
BENCHMARK(BM_ExtractAllBetween)
    ->ArgName("case_insensitive")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Baseline: the same pieces cut with std::string::find, without character walking.
void BM_StdFindAllBetween(benchmark::State& state) {
  const std::string& text = AlbumListText();
  std::vector<std::string> records;
  for (auto _ : state) {
    records.clear();
    for (size_t pos = text.find('{'); pos != std::string::npos; pos = text.find('{', pos)) {
      ++pos;
      const size_t end = text.find('}', pos);
      if (end == std::string::npos) break;
      records.emplace_back(text, pos, end - pos);
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["records"] = static_cast<double>(records.size());
  SetThroughput(state, text.size());
}
BENCHMARK(BM_StdFindAllBetween)->Unit(benchmark::kMillisecond);

// The album collection's extraction of records (case-insensitive "{" and
// "}") on list answers of 1 MB and 8 MB, timed one after the other in each
// iteration: for a time linear in the answer, ratio_8_to_1 stays near 8. The
// times are the thread's CPU time, so that other work on the machine does not
// tilt the ratio; each size keeps its own list of records, so that neither
// pays for freeing the other's.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_ExtractAllBetweenScaling(benchmark::State& state) {
  const std::string small = MakeAlbumList(1 * kMiB);
  const std::string large = MakeAlbumList(8 * kMiB);
  const pixora::ExtractOptions options{.rule = pixora::CaseRule::Insensitive};
  std::vector<std::string> small_records;
  std::vector<std::string> large_records;
  double small_ms = 0;
  double large_ms = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMilliseconds();
    pixora::ExtractAllBetween(small, "{", "}", small_records, options);
    const double middle = ThreadCpuMilliseconds();
    pixora::ExtractAllBetween(large, "{", "}", large_records, options);
    const double end = ThreadCpuMilliseconds();
    small_ms += middle - start;
    large_ms += end - middle;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ms_1MB"] = small_ms / n;
  state.counters["ms_8MB"] = large_ms / n;
  state.counters["ratio_8_to_1"] = large_ms / small_ms;
  state.counters["records_1MB"] = static_cast<double>(small_records.size());
  state.counters["records_8MB"] = static_cast<double>(large_records.size());
}
BENCHMARK(BM_ExtractAllBetweenScaling)->Unit(benchmark::kMillisecond);

// A hostile answer: 1 MB of left markers before one right marker. The items
// would hold about 512 GB together; extraction stops at the output budget.
void BM_ExtractAllBetweenHostile(benchmark::State& state) {
  const std::string text = std::string(kMiB, '{') + "}";
  std::vector<std::string> records;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixora::ExtractAllBetween(text, "{", "}", records));
  }
  size_t kept = 0;
  for (const std::string& record : records) kept += record.size();
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["MiB_kept"] = static_cast<double>(kept) / kMiB;
}
BENCHMARK(BM_ExtractAllBetweenHostile)->Unit(benchmark::kMillisecond);

void BM_TextBetweenNearEnd(benchmark::State& state) {
  const std::string& text = AlbumListText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixora::TextBetween(text, "next_page#引号:#引号", "#引号"));
  }
  SetThroughput(state, text.size());
}
BENCHMARK(BM_TextBetweenNearEnd)->Unit(benchmark::kMillisecond);

void BM_StdFindNearEnd(benchmark::State& state) {
  const std::string& text = AlbumListText();
  const std::string left = "next_page\":\"";
  for (auto _ : state) {
    const size_t at = text.find(left);
    const size_t start = at + left.size();
    benchmark::DoNotOptimize(text.substr(start, text.find('"', start) - start));
  }
  SetThroughput(state, text.size());
}
BENCHMARK(BM_StdFindNearEnd)->Unit(benchmark::kMillisecond);

void BM_ScriptUnescape(benchmark::State& state) {
  const std::string& text = AlbumListText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixora::ScriptUnescape(text));
  }
  SetThroughput(state, text.size());
}
BENCHMARK(BM_ScriptUnescape)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
