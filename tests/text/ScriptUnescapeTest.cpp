#include "text/ScriptUnescape.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(ScriptUnescape, TurnsEscapesIntoGbkCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\u732b\\u72D7", "猫狗"},
      {"%41%u732B", "A猫"},
      {"it's", "it's"},
      {"a\r\nb", "a\r\nb"},
      {"{$}", "\r\n"},
      {"’", "'"},
      {"http:\\/\\/p0.example\\/a.jpg", "http://p0.example/a.jpg"},
      {"say \\\"hi\\\"", "say \"hi\""},
      {"a\\nb\\tc\\\\d", "a\nb\tc\\d"},
      {"\\x41\\x4", "Ax4"},
      {"\\q\\v\\猫", "qv猫"},
      {"\\101\\0", std::string("A\0", 2)},
      {"\\477", "'7"},    // an octal escape from 4 to 7 takes two digits at most
      {"\\u12", "%u12"},  // backslash-u goes the "%u" way: too few digits keep it
      {"100% %zz %u12", "100% %zz %u12"},
      {"%E5 %uD83D%uDE00", "? ?"},  // not in GBK
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ScriptUnescape(text), expected) << text;
}

// A bare line break or a final backslash would end the script string: they
// stand as they are instead of turning the whole text into a misreading.
TEST(ScriptUnescape, KeepsCharactersThatWouldBreakAScriptString) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb", "a\nb"}, {"a\rb", "a\rb"},
      {"\rab", "ab"},  // a carriage return as the first byte is dropped
      {"ab\\", "ab\\"}, {"\\u732b\n\\u72d7\\", "猫\n狗\\"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ScriptUnescape(text), expected) << text;
}

// A backslash before a raw line break continues the script string: both go.
// An escaped backslash before a line break, or a two-byte character whose
// second byte is a backslash, is no continuation.
TEST(ScriptUnescape, DropsLineContinuations) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\\\nb", "ab"},
      {"a\\\rb", "ab"},
      {"a\\\r\nb", "ab"},
      {"a\\\r\n\\\nb\\\r", "ab"},
      {"\\\r\n\\u732b", "猫"},
      {"a\\\\\nb", "a\\\nb"},
      {"a\\\\\r\nb", "a\\\r\nb"},
      {"a\\\\\\\nb", "a\\b"},
      {"\x81\x5C\nb", "\x81\x5C\nb"},
      {"\\\x81\x5C\nb", "\x81\x5C\nb"},
      {"a\\\n\rb", "a\rb"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ScriptUnescape(text), expected) << text;
}

TEST(ScriptUnescape, LeavesTwoByteCharactersWithABackslashSecondByteAlone) {
  const std::string text = "\x81\x5Cu0041";  // second byte "\", then "u0041"
  EXPECT_EQ(ScriptUnescape(text), text);
}

TEST(ScriptUnescape, UnescapesAnAlbumRecord) {
  const std::string record =
      R"({"id":"77","group_title":"\u732b\u54aa %26 \u72d7","qhimg_url":"https:\/\/p1.example\/t\/a.jpg"})";
  EXPECT_EQ(ScriptUnescape(record),
            R"({"id":"77","group_title":"猫咪 & 狗","qhimg_url":"https://p1.example/t/a.jpg"})");
}

}  // namespace
}  // namespace pixora
