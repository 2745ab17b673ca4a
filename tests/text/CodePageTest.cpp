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
}

TEST(CodePage, UnknownCharsetIsReported) {
  EXPECT_FALSE(CodePage::Convert("x", "no-such-charset", "GBK").has_value());
  EXPECT_EQ(CodePage::Convert("", "UTF-8", "GBK").value(), "");
}

}  // namespace
}  // namespace pixora
