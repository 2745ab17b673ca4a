/*
 * Tests RegexObject, which searches GBK text and keeps what the last Search found so later calls
 * can read it. By default a search ignores case, finds every match, and treats a CR or an LF as
 * the end of a line. Match and group numbers count from one, and positions are byte offsets into
 * the GBK subject. A Search that fails, whether from a malformed pattern or an engine that gives
 * up, leaves no matches behind, while a search that finds nothing still succeeds.
 */
#include "text/RegexObject.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

// The search-word tidying: leading and trailing CR LF already cut, then every
// CR at a line start and every LF at a line end removed.
TEST(RegexObject, CollapsesEmptyLinesWithCrAndLfEachEndingALine) {
  const std::string words = "\r\n猫\r\n\r\n狗\r\n";
  // Cutting two bytes from the front and four in total removes the outer CR LF pairs, which leaves
  // "猫\r\n\r\n狗".
  const std::string cut = words.substr(2, words.size() - 4);
  RegexObject regex;
  // Trace on the cut text: the second CR follows an LF, so "^\r" takes it. The first LF is
  // followed by a CR, which ends a line, so "\n$" takes it. That leaves one CR LF between the two
  // characters.
  ASSERT_TRUE(regex.Search("(?:^\r|\n$)", cut));
  EXPECT_EQ(regex.ReplaceMatches(""), "猫\r\n狗");
  ASSERT_TRUE(regex.Search("(?:^\r|\n$)", "a\r\n\r\n\r\nb\r\nc"));
  EXPECT_EQ(regex.ReplaceMatches(""), "a\r\nb\r\nc");
}

TEST(RegexObject, NoMatchIsASuccessfulSearch) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search("xyz", "abc"));
  EXPECT_EQ(regex.MatchCount(), 0);
  // The position starts at 7 so the check proves that a miss writes -1 into it.
  int position = 7;
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, -1);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches("-"), "abc");
}

TEST(RegexObject, MalformedPatternFailsAndLeavesNothingToRead) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search("a", "a"));
  // This failing search comes after a good one, so the checks below prove the earlier match of "a"
  // is gone.
  EXPECT_FALSE(regex.Search("(ab", "ab ab"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), "");
  EXPECT_EQ(regex.SubMatchText(1, 1), "");
  EXPECT_EQ(regex.SubMatchCount(), 0);
  // After a failed search ReplaceMatches gives empty text. After a search that merely found
  // nothing, it gives back the subject, as checked above.
  EXPECT_EQ(regex.ReplaceMatches("x"), "");
}

// A search the engine gives up on (here its backtracking limit) has no
// trustworthy result: it fails rather than report the matches so far.
TEST(RegexObject, SearchTheEngineGivesUpOnFails) {
  RegexObject regex;
  // The first line "aa" would match on its own. The nested quantifier over forty "a"s followed by
  // "!" drives the engine to its backtracking limit, and the whole search then fails.
  EXPECT_FALSE(regex.Search("^(a+)+$", "aa\n" + std::string(40, 'a') + "!"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), "");
}

TEST(RegexObject, FlagsFollowTheScriptingEngine) {
  struct Case {
    const char* name;
    std::string pattern, subject;
    RegexFlags flags;
    int count;
    std::string first;
  };
  // "x*" on "ab" finds empty matches at the three places 0, 1 and 2. In "(x)?\1b" the group never
  // takes part, so \1 matches nothing and only "b" is found.
  const std::vector<Case> cases = {
      {"ignores case by default", "abc", "xABCx", {}, 1, "ABC"},
      {"case kept on request", "abc", "xABCx", {.rule = CaseRule::Sensitive}, 0, ""},
      {"global finds all", "a.", "a1a2a3", {}, 3, "a1"},
      {"not global finds one", "a.", "a1a2a3", {.global = false}, 1, "a1"},
      {"^ after a bare CR", "^b", "a\rb", {}, 1, "b"},
      {"^ after a bare LF", "^b", "a\nb", {}, 1, "b"},
      {"$ before a bare CR", "a$", "a\rb", {}, 1, "a"},
      {"single line ^", "^b", "a\nb", {.multiline = false}, 0, ""},
      {"single line $ only at the very end", "a$", "a\n", {.multiline = false}, 0, ""},
      {"\\w is ASCII only", "\\w+", "猫ab_1狗", {}, 1, "ab_1"},
      {"quote placeholder",
       "id=#引号(\\d+)#引号",
       "id=\"42\"",
       {.quote_placeholder = true},
       1,
       "id=\"42\""},
      {"placeholder taken literally", "id=#引号", "id=\"42\"", {}, 0, ""},
      {"placeholder text itself", "id=#引号", "id=#引号", {}, 1, "id=#引号"},
      {"script unicode escape", "\\u732B", "a猫", {}, 1, "猫"},
      {"empty matches step one unit", "x*", "ab", {}, 3, ""},
      {"unset back-reference matches empty", "(x)?\\1b", "ab", {}, 1, "b"},
  };
  for (const auto& c : cases) {
    // A fresh object for each case keeps one case's matches from leaking into the next.
    RegexObject regex;
    ASSERT_TRUE(regex.Search(c.pattern, c.subject, c.flags)) << c.name;
    EXPECT_EQ(regex.MatchCount(), c.count) << c.name;
    EXPECT_EQ(regex.MatchText(1), c.first) << c.name;
  }
}

TEST(RegexObject, FindsTheDeclaredCharacterSetOfAPage) {
  // The lazy ".+?" stops at the first "charset=". An optional non-word character swallows a quote,
  // and group 1 takes the word characters and dashes after it. Because case is ignored by default,
  // "<META" matches too.
  const std::string pattern = "<meta.+?charset=[^\\w]?([-\\w]+)";
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"<head><meta charset=\"utf-8\"><title>x</title>", "utf-8"},
      {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />", "GB2312"},
      {"<meta name=\"k\" content=\"猫\"><meta charset='big5'>", "big5"},
  };
  for (const auto& [page, charset] : pages) {
    RegexObject regex;
    ASSERT_TRUE(regex.Search(pattern, page));
    EXPECT_EQ(regex.SubMatchText(1, 1), charset) << page;
    EXPECT_EQ(regex.SubMatchCount(), 1);
  }
}

TEST(RegexObject, PositionsAreByteOffsetsInTheGbkSubject) {
  RegexObject regex;
  // Byte layout: 猫 at 0, 狗 at 2, "abd" at 4, 狗 at 7, 猫 at 9. The matches are therefore 猫 at 0,
  // "bd" at 5 and 猫 at 9.
  ASSERT_TRUE(regex.Search("(b)(c)?d|猫", "猫狗abd狗猫"));
  ASSERT_EQ(regex.MatchCount(), 3);
  int position = -1;
  EXPECT_EQ(regex.MatchText(2, &position), "bd");
  EXPECT_EQ(position, 5);  // the engine counts 3 units before it
  EXPECT_EQ(regex.SubMatchText(2, 1, &position), "b");
  EXPECT_EQ(position, 5);
  EXPECT_EQ(regex.SubMatchText(2, 2, &position), "");  // group 2 did not take part
  EXPECT_EQ(position, 5);
  EXPECT_EQ(regex.MatchText(3, &position), "猫");
  EXPECT_EQ(position, 9);
  EXPECT_EQ(regex.SubMatchText(2, 3), "");  // no third group
  EXPECT_EQ(regex.SubMatchText(2, 0), "");
  EXPECT_EQ(regex.MatchText(4), "");
  EXPECT_EQ(regex.MatchText(0), "");
}

// Searching the match text from the engine's unit index would land on the
// earlier "ab" here; the offset must be that of the match itself.
TEST(RegexObject, PositionIsThatOfTheMatchNotOfAnEarlierEqualText) {
  RegexObject regex;
  // Here the second "ab" is at byte 7, after the four bytes of 猫猫, "ab" and a space. In the next
  // subject "x" is at byte 7, so the group starts at 8.
  ASSERT_TRUE(regex.Search("ab", "猫猫ab ab"));
  int position = -1;
  EXPECT_EQ(regex.MatchText(2, &position), "ab");
  EXPECT_EQ(position, 7);
  ASSERT_TRUE(regex.Search("x(ab)", "猫猫ab xab"));
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), "ab");
  EXPECT_EQ(position, 8);
}

TEST(RegexObject, ReplacementUsesTheScriptDollarForms) {
  // Among these forms, $2 names a group that does not exist and stays as written. $10 is read as
  // group 1 followed by "0". A lone $ stays as it is. "<$`>" gives "x" before the first match and
  // "xa1y" before the second.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[$1]", "x[a]y[b]z"}, {"$&$&", "xa1a1yb2b2z"},  {"$$", "x$y$z"},          {"$2", "x$2y$2z"},
      {"$10", "xa0yb0z"},    {"<$`>", "x<x>y<xa1y>z"}, {"<$'>", "x<yb2z>y<z>z"}, {"$", "x$y$z"},
  };
  for (const auto& [replacement, expected] : cases) {
    RegexObject regex;
    ASSERT_TRUE(regex.Search("([ab])\\d", "xa1yb2z"));
    EXPECT_EQ(regex.ReplaceMatches(replacement), expected) << replacement;
  }
  RegexObject first_only;
  // Without global only the first 猫 is found, so only it is replaced.
  ASSERT_TRUE(first_only.Search("猫", "猫狗猫", {.global = false}));
  EXPECT_EQ(first_only.ReplaceMatches(""), "狗猫");
}

TEST(RegexObject, RepeatedSearchForgetsTheEarlierOne) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search("(a)(b)", "ab"));
  EXPECT_EQ(regex.GetPattern(), "(a)(b)");
  // GetPattern returns the pattern with the placeholder already turned into a double quote, and
  // the group count drops to that of the new pattern.
  ASSERT_TRUE(regex.Search("#引号", "\"", {.quote_placeholder = true}));
  EXPECT_EQ(regex.GetPattern(), "\"");
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), "\"");
}

}  // namespace
}  // namespace pixora
