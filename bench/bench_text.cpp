// Throughput of the text helpers on a 5 MB album-list answer, against plain
// std::string::find loops over the same text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/ScriptUnescape.h"
#include "text/TextMarkers.h"

namespace {

constexpr size_t kTextSize = 5 * 1024 * 1024;

// A list answer as the image-search site sends it: escaped slashes, \uXXXX
// titles, and some raw two-byte text as a page decoded to GBK has.
const std::string& AlbumListText() {
  static const std::string text = [] {
    std::string out = R"({"end":false,"total":999999,"list":[)";
    for (int i = 0; out.size() < kTextSize - 200; ++i) {
      const std::string n = std::to_string(i);
      out +=
          R"({"id":"a7c3)" + n + R"(","group_title":"\u732b\u54aa\u58c1\u7eb8 )" + n +
          R"( \u9ad8\u6e05","tag":"壁纸","qhimg_url":"https:\/\/p0.qhimg.example\/t01)" + n +
          R"(.jpg","cover_width":1920,"cover_height":1080,"total_count":12,"note":"50%25 a\/b"},)";
    }
    out += R"({"id":"last"}],"next_page":"tail-marker"})";
    return out;
  }();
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
