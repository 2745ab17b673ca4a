#include "text/DecodeBytes.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(DecodeBytes, DecodesDeclaredCharacterSetsToGbk) {
  struct Case {
    std::string bytes, charset, expected;
  };
  const std::vector<Case> cases = {
      {"\xE5\xA3\x81\xE7\xBA\xB8", "utf-8", "壁纸"},
      {"\xE5\xA3\x81\xE7\xBA\xB8", "UTF-8", "壁纸"},
      {"\xEF\xBB\xBF\xE7\x8C\xAB", "utf-8", "猫"},  // the byte-order mark goes
      {std::string("A\0B\0", 4), "unicode", "AB"},
      {std::string("\xFF\xFE\x2B\x73", 4), "Unicode", "猫"},
      {"\xFE\xFF\x73\x2B", "UTF-16BE", "猫"},
      {"\x73\x2B", "unicodeFFFE", "猫"},
      {"\xBF\xDF", "big5", "貓"},
      {"\xB1\xDA\xD6\xBD", "GB2312", "壁纸"},
      {"\x81\x40", "gb2312", "\x81\x40"},  // a GBK-only character survives
      {"caf\xE9", "iso-8859-1", "caf\xA8\xA6"},
      {"caf\xE9", "windows-1252", "caf\xA8\xA6"},
      {"\x94\x4C", "shift_jis", "猫"},
      {"\xD9\xDE", "EUC-KR", "猫"},
      {"\xE5\xA3", "utf-8", "?"},  // truncated character
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBytes(c.bytes, c.charset), c.expected) << c.charset;
}

// A character GBK has no place for costs one "?", however many bytes it
// takes: the bytes after it are not misread as characters of their own.
TEST(DecodeBytes, EachUnconvertibleCharacterCostsOneQuestionMark) {
  struct Case {
    std::string name, bytes, charset, expected;
  };
  const std::vector<Case> cases = {
      {"three hangul syllables", "\xB0\xA1\xB0\xA2\xB0\xA3", "EUC-KR", "???"},
      {"hangul among convertible text",
       "A\xB0\xA1\xD9\xDE"
       "B",
       "euc-kr", "A?猫B"},
      {"two-byte symbol, then kanji", "\x81\xCD\x94\x4C", "shift_jis", "?猫"},
      {"two-byte symbol between letters", "x\x81\xE2y", "Shift_JIS", "x?y"},
      {"two-byte symbol, then hanzi", "\xA1\x45\xBF\xDF", "big5", "?貓"},
      {"two symbols in a row", "\xA1\x5A\xA1\x5A", "Big5", "??"},
      // Malformed input still costs one "?" per bad byte and keeps what follows.
      {"lead byte before a letter",
       "\xB0"
       "A",
       "EUC-KR", "?A"},
      {"lead byte at the end", "A\xB0", "EUC-KR", "A?"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBytes(c.bytes, c.charset), c.expected) << c.name;
}

TEST(DecodeBytes, UnknownNamesLeaveTheBytesAndEmptyStaysEmpty) {
  EXPECT_EQ(DecodeBytes("plain \xB1\xDA", "no-such-set"), "plain \xB1\xDA");
  EXPECT_EQ(DecodeBytes("plain", ""), "plain");
  // A name with converter options is not a character set.
  EXPECT_EQ(DecodeBytes("\xE7\x8C\xAB", "utf-8//IGNORE"), "\xE7\x8C\xAB");
  EXPECT_EQ(DecodeBytes("", "utf-8"), "");
  EXPECT_EQ(DecodeBytes("", "no-such-set"), "");
}

}  // namespace
}  // namespace pixora
