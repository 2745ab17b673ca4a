/*
 * Checks the cookie-string helpers against fixed pairs of input and expected output.
 */
#include "http/Cookies.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(MergeCookies, ServerCookiesFirstThenTheKeptOnes) {
  struct Case {
    std::string old_cookies, new_cookies, expected;
  };
  // Expected: new cookies come first, and an old cookie stays only when no new cookie has its
  // name. Names are compared with case, and a value of deleted removes the cookie. Repeats of a
  // name among old cookies keep the first, while new cookies collapse only when identical. The
  // \xA1\xA1 padding is trimmed like spaces.
  const std::vector<Case> cases = {
      {"a=1; b=2", "b=3", "b=3; a=1"},
      {"a=1; c=5", "c=deleted", "a=1"},
      {"", "x=1; y=2", "x=1; y=2"},
      {"a=1", "", "a=1"},
      {"a=1;", "a=2", "a=2"},
      {"a=1; ", "a=2; ", "a=2"},
      {"a=1; a=9", "", "a=1"},
      {"", "x=1; x=1", "x=1"},
      {"", "x=1; x=2", "x=1; x=2"},
      {"SID=1", "sid=2", "sid=2; SID=1"},
      {"\xA1\xA1 a=1 \xA1\xA1", " b=2 ", "b=2; a=1"},
      {"a=1", "b=deleted; c=3", "c=3; a=1"},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MergeCookies(c.old_cookies, c.new_cookies), c.expected)
        << "old [" << c.old_cookies << "] new [" << c.new_cookies << "]";
}

TEST(CookieName, IsTheTrimmedTextBeforeTheFirstEqualsSign) {
  EXPECT_EQ(CookieName(" sid =a=b"), "sid");
  EXPECT_EQ(CookieName("flag"), "flag");
  EXPECT_EQ(CookieName("\xA1\xA1名=1"), "名");
  EXPECT_EQ(CookieName(""), "");
}

TEST(RemoveDuplicateItems, KeepsTheFirstOfIdenticalItems) {
  EXPECT_EQ(RemoveDuplicateItems("a; b; a; c; b", "; "), "a; b; c");
  // Empty items count as items too, so the second of two empty items is dropped.
  EXPECT_EQ(RemoveDuplicateItems("a; ; ; b", "; "), "a; ; b");
  EXPECT_EQ(RemoveDuplicateItems("a|A|a", "|"), "a|A");
  EXPECT_EQ(RemoveDuplicateItems("", "; "), "");
}

}  // namespace
}  // namespace pixora
