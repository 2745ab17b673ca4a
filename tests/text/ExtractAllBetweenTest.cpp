// ExtractAllBetween against a slow reference, and on hostile answers whose
// items together would hold about the square of their size.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "task/CurrentTask.h"
#include "task/StopState.h"
#include "tests/support/text_MarkerReference.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
using reference::SlowExtract;

std::string Describe(std::string_view text, std::string_view left, std::string_view right,
                     const ExtractOptions& o) {
  auto hex = [](std::string_view s) {
    std::string h;
    for (unsigned char c : s) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      h += kDigits[c >> 4];
      h += kDigits[c & 15];
      h += ' ';
    }
    return h;
  };
  return "text " + hex(text) + "| left " + hex(left) + "| right " + hex(right) + "| rule " +
         std::to_string(o.rule == CaseRule::Insensitive) + " max " + std::to_string(o.max_length) +
         " prefix " + o.prefix + " suffix " + o.suffix + " incl " + std::to_string(o.include_left) +
         std::to_string(o.include_right) + " start " + std::to_string(o.start) + " budget " +
         std::to_string(o.output_budget);
}

// Random texts over a few bytes that make markers meet, overlap, nest and
// fall on second bytes: "{", "}", letters in both cases, and lead bytes that
// take a marker byte as their second byte.
TEST(ExtractAllBetween, MatchesTheSlowReferenceOnRandomTexts) {
  const std::string alphabet = "{}{}aAb\x81\x81\xB0";
  std::mt19937 random(12345);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  auto random_text = [&](size_t max_size) {
    std::string s(pick(max_size + 1), ' ');
    for (char& c : s) c = alphabet[pick(alphabet.size())];
    return s;
  };
  std::vector<std::string> out;
  for (int round = 0; round < 30000; ++round) {
    const std::string text = random_text(48);
    std::string left = random_text(3);
    std::string right = random_text(3);
    if (left.empty()) left = "{";
    if (right.empty() && pick(4) != 0) right = "}";
    ExtractOptions o;
    o.rule = pick(2) ? CaseRule::Insensitive : CaseRule::Sensitive;
    o.max_length = pick(3) == 0 ? pick(12) : 0;
    if (pick(4) == 0) o.prefix = "<";
    if (pick(4) == 0) o.suffix = ">>";
    o.include_left = pick(3) == 0;
    o.include_right = pick(3) == 0;
    o.start = pick(4) == 0 ? pick(text.size() + 3) : 1;
    if (pick(3) == 0) o.output_budget = pick(60);
    const std::vector<std::string> expected = SlowExtract(text, left, right, o);
    ASSERT_EQ(ExtractAllBetween(text, left, right, out, o), expected.size())
        << Describe(text, left, right, o);
    ASSERT_EQ(out, expected) << Describe(text, left, right, o);
  }
}

// Answers shaped like the album lists: records with nested objects, escaped
// text, two-byte titles, some records cut short.
TEST(ExtractAllBetween, MatchesTheSlowReferenceOnListAnswers) {
  std::mt19937 random(777);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const std::vector<std::string> pieces = {
      R"({"id":"a1","group_title":"\u732b\u54aa","tag":"壁纸")",
      R"("qhimg_url":"https:\/\/p0.example\/t01.jpg",)",
      R"("size":{"w":1920,"h":1080},)",
      "\x81\x7B\x81\x7D",  // two-byte characters with brace second bytes
      R"("downurl":"http:\/\/x.example\/1.jpg"})",
      "},",
      "{\"END\":true,\"list\":[",
      "标题{猫}",
  };
  std::vector<std::string> out;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (size_t n = pick(40); n > 0; --n) text += pieces[pick(pieces.size())];
    struct Markers {
      const char* left;
      const char* right;
    };
    const Markers markers[] = {
        {"{", "}"}, {"downurl\":\"", "\""}, {"{\"end", "list"}, {"\x81", "}"}, {"\"", "\""}};
    const Markers& m = markers[pick(std::size(markers))];
    ExtractOptions o;
    o.rule = pick(2) ? CaseRule::Insensitive : CaseRule::Sensitive;
    o.max_length = pick(3) == 0 ? pick(80) : 0;
    o.include_left = pick(2) == 0;
    o.output_budget = pick(3) == 0 ? pick(400) : kExtractOutputBudget;
    const std::vector<std::string> expected = SlowExtract(text, m.left, m.right, o);
    ASSERT_EQ(ExtractAllBetween(text, m.left, m.right, out, o), expected.size())
        << Describe(text, m.left, m.right, o);
    ASSERT_EQ(out, expected) << Describe(text, m.left, m.right, o);
  }
}

// Runs the extraction in a task that a watchdog stops after a generous
// deadline, so that a quadratic extraction fails the test instead of hanging it.
struct TimedExtraction {
  std::vector<std::string> items;
  bool stopped_by_watchdog = false;
};
TimedExtraction ExtractWithDeadline(std::string_view text, std::string_view left,
                                    std::string_view right, const ExtractOptions& options) {
  auto stop = std::make_shared<StopState>();
  auto finished = std::make_shared<StopState>();
  std::thread watchdog([stop, finished] {
    if (finished->SleepFor(30s)) stop->RequestStop();
  });
  TimedExtraction result;
  {
    CurrentTask::Scope scope({.stop = stop});
    (void)ExtractAllBetween(text, left, right, result.items, options);
  }
  finished->RequestStop();
  watchdog.join();
  result.stopped_by_watchdog = stop->StopRequested();
  return result;
}

TEST(ExtractAllBetween, StopsAtTheBudgetOnManyLeftMarkersBeforeOneRightMarker) {
  constexpr size_t kLefts = 1 << 20;
  const std::string text = std::string(kLefts, '{') + "}";
  const TimedExtraction run = ExtractWithDeadline(text, "{", "}", {});
  ASSERT_FALSE(run.stopped_by_watchdog) << "still extracting after the deadline";
  // Item i is everything after left marker i: kLefts - 1 - i braces.
  size_t total = 0;
  for (size_t i = 0; i < run.items.size(); ++i) {
    ASSERT_EQ(run.items[i], std::string(kLefts - 1 - i, '{')) << i;
    total += run.items[i].size();
  }
  EXPECT_LE(total, kExtractOutputBudget);
  EXPECT_GT(total + (kLefts - 1 - run.items.size()), kExtractOutputBudget);
}

// Items too long to keep cost no output, so only remembering where the right
// marker stands keeps this linear.
TEST(ExtractAllBetween, DropsLongItemsWithoutRescanningTheTail) {
  constexpr size_t kLefts = 2 << 20;
  const std::string text = std::string(kLefts, '{') + "}" + "{kept}";
  const TimedExtraction run = ExtractWithDeadline(text, "{", "}", {.max_length = 8});
  ASSERT_FALSE(run.stopped_by_watchdog) << "still extracting after the deadline";
  // Only the pieces after the last eight left markers are shorter than 8.
  std::vector<std::string> expected;
  for (size_t n = 8; n-- > 0;) expected.push_back(std::string(n, '{'));
  expected.push_back("kept");
  EXPECT_EQ(run.items, expected);
}

// Two walks of two-byte characters that never meet: a left marker ending in a
// lead byte makes every other search start on the second byte of a character.
TEST(ExtractAllBetween, StaysLinearWhenSearchesStartOnBothHalvesOfCharacters) {
  constexpr size_t kLefts = 1 << 20;
  const std::string text = std::string(kLefts, '\x81') + "}}";
  const TimedExtraction run = ExtractWithDeadline(text, "\x81", "}", {.max_length = 4});
  ASSERT_FALSE(run.stopped_by_watchdog) << "still extracting after the deadline";
  // Only the last three pieces are short enough to keep.
  EXPECT_EQ(run.items, (std::vector<std::string>{"\x81\x81", "\x81}", ""}));
}

}  // namespace
}  // namespace pixora
