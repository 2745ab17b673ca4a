#include "text/CodePage.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(CodePage, GbkLiteralsRoundTripThroughUtf8AndUtf16) {
  const std::string gbk = "壁纸";  // compiled as GBK
  EXPECT_EQ(gbk, std::string("\xB1\xDA\xD6\xBD"));
  EXPECT_EQ(CodePage::GbkToUtf8(gbk), std::string("\xE5\xA3\x81\xE7\xBA\xB8"));
  EXPECT_EQ(CodePage::Utf8ToGbk("\xE5\xA3\x81\xE7\xBA\xB8"), gbk);
  EXPECT_EQ(CodePage::GbkToUtf16(gbk), u"壁纸");
  EXPECT_EQ(CodePage::Utf16ToGbk(u"壁纸"), gbk);
}

TEST(CodePage, UnmappableCharactersBecomeOneQuestionMarkEach) {
  EXPECT_EQ(CodePage::Utf8ToGbk("a\xF0\x9F\x98\x80"
                                "b"),
            "a?b");  // emoji
  EXPECT_EQ(CodePage::Utf16ToGbk(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(CodePage::Utf16ToGbk(std::u16string{u'a', 0xD83D, u'b'}), "a?b");  // lone surrogate
  EXPECT_EQ(CodePage::GbkToUtf8("a\xFF"
                                "b"),
            "a?b");                                   // not GBK
  EXPECT_EQ(CodePage::Utf8ToGbk("a\xE5\xA3"), "a?");  // truncated
  EXPECT_EQ(CodePage::GbkToUtf16("a\xFF"
                                 "b"),
            u"a?b");  // one UTF-16 unit, the text stays aligned
}

TEST(CodePage, IsUtf8AcceptsOnlyWellFormedText) {
  struct Case {
    std::string_view bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xE5\xA3\x81\xE7\xBA\xB8", true},  // 壁纸
      {"\xF0\x9F\x98\x80", true},          // four bytes
      {"\xB1\xDA\xD6\xBD", false},         // 壁纸 in GBK
      {"\xC0\xAF", false},                 // overlong "/"
      {"\xED\xA0\x80", false},             // surrogate half
      {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
      {"\xE5\xA3", false},                 // truncated at the end of the text
      // Truncated at the end of the view, with a continuation byte right after it.
      {std::string_view("\xE5\xA3\x81", 2), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePage::IsUtf8(c.bytes), c.utf8) << c.bytes.size();
}

TEST(CodePage, UnknownCharsetIsReported) {
  EXPECT_FALSE(CodePage::Convert("x", "no-such-charset", "GBK").has_value());
  EXPECT_EQ(CodePage::Convert("", "UTF-8", "GBK").value(), "");
}

}  // namespace
}  // namespace pixora
