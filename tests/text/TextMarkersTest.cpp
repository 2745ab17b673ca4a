/*
 * Tests the GBK-aware marker functions. Every search steps over two-byte characters whole, so a
 * marker never matches on a second byte, and case folding never touches a second byte. In
 * TextBetween, and when RemoveMarkedSections looks for values, "#引号" in a marker stands for a
 * double quote. Empty markers find nothing. ExtractAllBetween also checks the stop state of the
 * current task, which CurrentTask::Scope installs for a block.
 */
#include "text/TextMarkers.h"

#include <gtest/gtest.h>

#include <memory>

#include "task/CurrentTask.h"
#include "task/StopState.h"

namespace pixora {
namespace {

// Two-byte GBK characters whose second byte is an ASCII character.
const std::string kTrailBrace = "\x81\x7B";      // second byte "{"
const std::string kTrailBackslash = "\x81\x5C";  // second byte "\"
const std::string kTrailBar = "\x81\x7C";        // second byte "|"
// Upper and lower "A" as second bytes let the tests show that folding case never joins two
// two-byte characters.
const std::string kTrailUpperA = "\x81\x41";     // second byte "A"
const std::string kTrailLowerA = "\x81\x61";     // second byte "a"

// Each case carries its own start and case rule, because TextBetween's defaults, start 1 and its
// default rule, are not what every case needs.
struct BetweenCase {
  const char* name;
  std::string text, left, right;
  size_t start;
  CaseRule rule;
  std::string expected;
};

TEST(TextBetween, CutsTheValueBetweenMarkers) {
  // With "#引号" as a quote, the left marker finds `url":"` in the text. A missing right marker
  // gives empty text rather than the rest of the text. In the last case the text holds
  // kTrailLowerA before "]", not before "[", and kTrailUpperA must not fold into it.
  const std::vector<BetweenCase> cases = {
      {"placeholder", R"({"id":1,"url":"abc","n":2})", "url#引号:#引号", "#引号", 1,
       CaseRule::Sensitive, "abc"},
      {"closing quote missing", R"({"url":"abc)", "url#引号:#引号", "#引号", 1, CaseRule::Sensitive,
       ""},
      {"left marker missing", "a=1", "b=", ";", 1, CaseRule::Sensitive, ""},
      {"left marker at the end", "key=", "=", ";", 1, CaseRule::Sensitive, ""},
      {"adjacent markers", "a[]b", "[", "]", 1, CaseRule::Sensitive, ""},
      {"start 0 counts as 1", "[x][y]", "[", "]", 0, CaseRule::Sensitive, "x"},
      {"start skips the first", "[x][y]", "[", "]", 2, CaseRule::Sensitive, "y"},
      {"start beyond the text", "[x]", "[", "]", 9, CaseRule::Sensitive, ""},
      {"case kept", "<A>v</A>", "<a>", "</a>", 1, CaseRule::Sensitive, ""},
      {"case folded", "<A>v</A>", "<a>", "</a>", 1, CaseRule::Insensitive, "v"},
      {"no match on a second byte", kTrailBrace + "x{y}", "{", "}", 1, CaseRule::Sensitive, "y"},
      {"two-byte value", "标题=猫狗;", "标题=", ";", 1, CaseRule::Sensitive, "猫狗"},
      {"second bytes never fold", kTrailUpperA + "[" + kTrailLowerA + "]", kTrailLowerA + "[", "]",
       1, CaseRule::Insensitive, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.rule), c.expected) << c.name;
}

TEST(TextBetween, FindsAMarkerNearTheEndOfALongTwoByteText) {
  std::string text;
  // The 200000 characters take 400000 bytes. kTrailBrace then puts a "{" second byte just before
  // the real "{", and the search must skip it.
  for (int i = 0; i < 200000; ++i) text += "猫";
  text += kTrailBrace + "{tail}";
  EXPECT_EQ(TextBetween(text, "{", "}"), "tail");
}

TEST(TextBefore, GivesTheTextBeforeTheMarker) {
  EXPECT_EQ(TextBefore("Content-Type: text/html", ": "), "Content-Type");
  // With no marker in the text, the result is empty rather than the whole text.
  EXPECT_EQ(TextBefore("HTTP/1.1 200 OK", ": "), "");
  EXPECT_EQ(TextBefore("a: b: c", ": ", 3), "a: b");
  EXPECT_EQ(TextBefore("KEY=1", "key", 1, CaseRule::Insensitive), "");
  // The "A" inside kTrailUpperA is skipped, so the cut comes at the final "A".
  EXPECT_EQ(TextBefore("x" + kTrailUpperA + "A", "A"), "x" + kTrailUpperA);
}

TEST(CountOccurrences, CountsNonOverlappingHitsOnCharacterBoundaries) {
  // Hits do not overlap, so "aaaa" holds "aa" twice. Case is ignored by default, which makes "aAa"
  // count 3. In the two-byte case both second bytes are skipped and only the last "a" counts.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(CountOccurrences("aAa", "a"), 3);
  EXPECT_EQ(CountOccurrences("aAa", "a", CaseRule::Sensitive), 2);
  EXPECT_EQ(CountOccurrences("", "a"), 0);
  EXPECT_EQ(CountOccurrences("abc", ""), 0);
  EXPECT_EQ(CountOccurrences(kTrailUpperA + kTrailLowerA + "a", "a"), 1);
  EXPECT_EQ(CountOccurrences("猫猫猫", "猫"), 3);
}

TEST(RemoveMarkedSections, CutsOrEmptiesEveryMarkedSection) {
  struct Case {
    std::string text, left, right;
    MarkerMode mode;
    std::string expected;
  };
  // Remove drops each section with its markers, while Keep leaves the markers and empties what
  // lies between. An unclosed section is left as it is. In the album case the left marker "{\"end"
  // and everything up to "list" go.
  const std::vector<Case> cases = {
      {"a[x]b[y]c", "[", "]", MarkerMode::Remove, "abc"},
      {"a[x]b[y]c", "[", "]", MarkerMode::Keep, "a[]b[]c"},
      {"[1][2][3]", "[", "]", MarkerMode::Remove, ""},
      {"a[]b[x]", "[", "]", MarkerMode::Keep, "a[]b[]"},
      {"a[x", "[", "]", MarkerMode::Remove, "a[x"},
      {"a[x", "[", "]", MarkerMode::Keep, "a[x"},
      {"no markers", "[", "]", MarkerMode::Remove, "no markers"},
      // The album list answer: the head up to the word list goes.
      {R"({"end":false,"total":9,"list":[{"id":"1"},{"id":"2"}]})", "{\"end", "list",
       MarkerMode::Remove, R"(":[{"id":"1"},{"id":"2"}]})"},
      {kTrailBrace + "{x}", "{", "}", MarkerMode::Remove, kTrailBrace},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RemoveMarkedSections(c.text, c.left, c.right, c.mode), c.expected) << c.text;
}

// Each round replaces before the position moves on, even when the kept
// markers are not found again from there; the value is found as TextBetween
// finds it, with "#引号" in a marker standing for a double quote, while the
// section replaced is built from the markers as given.
TEST(RemoveMarkedSections, ReplacesInEveryRoundAndFindsValuesLikeTextBetween) {
  struct Case {
    std::string text, left, right;
    MarkerMode mode;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"[[][][", "[", "[", MarkerMode::Keep, "[[[["},
      {"[[][][", "[", "[", MarkerMode::Remove, "]"},
      {"ab]a[c]", "a", "]", MarkerMode::Keep, "a]a]"},
      // The value "x" lies between the quote markers; "q#引号x#引号" is not in the text.
      {"q\"x\" q#引号y#引号", "q#引号", "#引号", MarkerMode::Remove, "q\"x\" q#引号y#引号"},
      // The value "x" is found through the quote; the section "<x#引号" is there to go.
      {"<x\" <x#引号", "<", "#引号", MarkerMode::Remove, "<x\" "},
      {"<x\" <x#引号", "<", "#引号", MarkerMode::Keep, "<x\" <#引号"},
  };
  // The mode is printed as well, because the same text appears under both modes.
  for (const auto& c : cases)
    EXPECT_EQ(RemoveMarkedSections(c.text, c.left, c.right, c.mode), c.expected)
        << c.text << " " << static_cast<int>(c.mode);
}

TEST(ExtractAllBetween, CollectsEveryPieceWithItsOptions) {
  struct Case {
    const char* name;
    std::string text, left, right;
    ExtractOptions options;
    std::vector<std::string> expected;
  };
  // Every left marker starts an item, so items may overlap ("a{b" and "b"). An item is kept only
  // while its length, prefix and suffix included, stays below max_length: "abc" is dropped at 3
  // and "<ab>" at 4. Parts are joined in the order left marker, prefix, value, suffix, right
  // marker.
  const std::vector<Case> cases = {
      {"two blocks", "{a}{b}", "{", "}", {}, {"a", "b"}},
      {"inner left marker is extracted too", "{a{b}", "{", "}", {}, {"a{b", "b"}},
      {"max length keeps shorter items", "{ab}{abc}{}", "{", "}", {.max_length = 3}, {"ab", ""}},
      {"prefix and suffix count for the length",
       "{ab}",
       "{",
       "}",
       {.max_length = 4, .prefix = "<", .suffix = ">"},
       {}},
      {"markers included",
       "x{a}y",
       "{",
       "}",
       {.prefix = "p", .suffix = "s", .include_left = true, .include_right = true},
       {"{pas}"}},
      {"start position", "{a}{b}", "{", "}", {.start = 2}, {"b"}},
      {"case folded markers",
       "<B>x</b><b>y</B>",
       "<b>",
       "</b>",
       {.rule = CaseRule::Insensitive},
       {"x", "y"}},
      {"right marker missing", "{a}{b", "{", "}", {}, {"a"}},
      {"no match on second bytes", kTrailBrace + "a}{b}", "{", "}", {}, {"b"}},
      {"empty marker gives nothing", "abc", "", "c", {}, {}},
  };
  for (const auto& c : cases) {
    // The out vector starts with a stale entry to show that the call replaces its contents instead
    // of appending. The return value is the item count.
    std::vector<std::string> out = {"stale"};
    EXPECT_EQ(ExtractAllBetween(c.text, c.left, c.right, out, c.options), c.expected.size())
        << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(ExtractAllBetween, StopsWhenTheTaskIsAskedToStop) {
  auto stop = std::make_shared<StopState>();
  stop->RequestStop();
  // The stop is requested before the call. The count of 1 shows the first item is still taken
  // before the extraction notices the stop and ends.
  CurrentTask::Scope scope({.stop = stop});
  std::vector<std::string> out;
  EXPECT_EQ(ExtractAllBetween("{a}{b}{c}", "{", "}", out), 1u);
}

TEST(MultiReplace, AppliesPairsInOrderWithCountStartAndCase) {
  // Each pair works on the result of the one before: "ab" becomes "bb" and then "cc". A pair with
  // an empty search text is skipped. count limits how many replacements are made. A start of 3
  // leaves the first two "a"s alone, so start counts characters from one here.
  EXPECT_EQ(MultiReplace("aAaA", {{"a", "x"}}), "xxxx");
  EXPECT_EQ(MultiReplace("aAaA", {{"a", "x"}}, {.rule = CaseRule::Sensitive}), "xAxA");
  EXPECT_EQ(MultiReplace("aaaa", {{"a", "x"}}, {.count = 2}), "xxaa");
  EXPECT_EQ(MultiReplace("aaaa", {{"a", "x"}}, {.start = 3}), "aaxx");
  EXPECT_EQ(MultiReplace("ab", {{"a", "b"}, {"b", "c"}}), "cc");
  EXPECT_EQ(MultiReplace("ab", {{"", "z"}, {"b", "c"}}), "ac");
  EXPECT_EQ(MultiReplace(kTrailUpperA + "A", {{"a", "!"}}), kTrailUpperA + "!");
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  // Inserted text is not searched again, so "aaa" grows only to six "a"s. Unlike CountOccurrences,
  // ReplaceAll keeps case by default, so "A" survives.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("a#引号b#引号", "#引号", "\""), "a\"b\"");
  EXPECT_EQ(ReplaceAll("xAx", "a", "-"), "xAx");
  EXPECT_EQ(ReplaceAll(kTrailBackslash + "\\", "\\", "/"), kTrailBackslash + "/");
  EXPECT_EQ(ReplaceAll("", "a", "b"), "");
}

TEST(SanitizeFileName, ReplacesWhatAFileNameCannotHold) {
  // "/" and "\" become a full-width comma; "?", '"' and "|" become ","; "*", "<" and ">" are
  // removed; ":" is kept.
  EXPECT_EQ(SanitizeFileName("A/B:C?"), "A，B:C,");
  EXPECT_EQ(SanitizeFileName("a\\b*c\"d<e>f|g"), "a，bc,def,g");
  // Two-byte characters whose second byte is "\" or "|" stay whole.
  EXPECT_EQ(SanitizeFileName(kTrailBackslash + kTrailBar + "|"), kTrailBackslash + kTrailBar + ",");
}

TEST(TrimSpaces, TrimsAsciiAndFullWidthSpacesOnly) {
  // Only ASCII spaces and the two-byte pair A1 A1 are trimmed, so a tab at either end survives.
  EXPECT_EQ(TrimSpaces("  \xA1\xA1 a b\xA1\xA1  "), "a b");
  EXPECT_EQ(TrimSpaces(" \xA1\xA1 "), "");
  EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
  // The last two bytes read A1 A1, but the first of them ends the character 啊.
  EXPECT_EQ(TrimSpaces("x\xB0\xA1\xA1"), "x\xB0\xA1\xA1");
  EXPECT_EQ(TrimSpaces(" 猫狗\xA1\xA1"), "猫狗");  // a two-byte character ends the text whole
}

TEST(SameText, FoldsOnlyAsciiLettersWhenAsked) {
  struct Case {
    std::string a, b;
    CaseRule rule;
    bool same;
  };
  const std::vector<Case> cases = {
      {"Location", "location", CaseRule::Insensitive, true},
      {"Location", "location", CaseRule::Sensitive, false},
      {"[编辑框]", "[编辑框]", CaseRule::Insensitive, true},
      {kTrailUpperA, kTrailLowerA, CaseRule::Insensitive, false},
      {"ab", "abc", CaseRule::Insensitive, false},
      {"", "", CaseRule::Insensitive, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SameText(c.a, c.b, c.rule), c.same) << c.a << " " << c.b;
}

TEST(SplitText, KeepsEmptyPiecesButNothingAfterAFinalSeparator) {
  using Pieces = std::vector<std::string_view>;
  // SplitText returns views into its input, so the text passed in must outlive the pieces. Empty
  // input gives no pieces at all.
  EXPECT_EQ(SplitText("a=1; ; b=2", "; "), (Pieces{"a=1", "", "b=2"}));
  EXPECT_EQ(SplitText("a=1; ", "; "), (Pieces{"a=1"}));
  EXPECT_EQ(SplitText("; a", "; "), (Pieces{"", "a"}));
  EXPECT_EQ(SplitText("", "; "), Pieces{});
}

// The walk over the text takes eight ASCII bytes at a time: a two-byte
// character must be stepped over whole wherever it starts in such a block.
TEST(FindText, NeverMatchesASecondByteWhateverTheAsciiRunBeforeIt) {
  for (size_t run = 0; run < 24; ++run) {
    // Runs of 0 to 23 bytes put the two-byte character at every offset within three eight-byte
    // blocks. The expected index, run + 2, is the final "A".
    const std::string text = std::string(run, 'x') + kTrailUpperA + "A";
    EXPECT_EQ(FindText(text, "A"), run + 2) << run;
    EXPECT_EQ(FindText(text, "a", 0, CaseRule::Insensitive), run + 2) << run;
  }
}

TEST(FindText, StartsAtTheGivenCharacterAndRejectsEmptyMarkers) {
  // Start 3 skips the "c" at offset 2, so start here is a zero-based offset. A start past the end,
  // an empty marker and a marker longer than the text all give npos.
  EXPECT_EQ(FindText("abcabc", "c", 3), 5u);
  EXPECT_EQ(FindText("abc", "c", 4), std::string_view::npos);
  EXPECT_EQ(FindText("abc", "", 0), std::string_view::npos);
  EXPECT_EQ(FindText("abc", "abcd", 0), std::string_view::npos);
}

}  // namespace
}  // namespace pixora
