/*
 * Checks UrlEncode over a table of inputs and option sets. A space becomes +, and letters, digits,
 * dash and dot stay as they are. keep_marks also keeps ( ) and *. Every other byte becomes %XX in
 * upper-case hex.
 */
#include "http/UrlEncode.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(UrlEncode, EncodesEveryByteButLettersDigitsDashAndDot) {
  struct Case {
    std::string text;
    UrlEncodeOptions options;
    std::string expected;
  };
  const UrlEncodeOptions marks{.keep_marks = true};
  const UrlEncodeOptions utf8{.as_utf8 = true};
  const UrlEncodeOptions both{.keep_marks = true, .as_utf8 = true};
  // Without as_utf8 the literal's own bytes are encoded; with it, each of the two characters
  // becomes three bytes. A zero byte is dropped, not encoded.
  const std::vector<Case> cases = {
      {"a b", {}, "a+b"},
      {"a_b~c", {}, "a%5Fb%7Ec"},
      {"a_b~c", both, "a%5Fb%7Ec"},
      {"(x)*", marks, "(x)*"},
      {"(x)*'", {}, "%28x%29%2A%27"},
      {"壁纸", {}, "%B1%DA%D6%BD"},
      {"壁纸", utf8, "%E5%A3%81%E7%BA%B8"},
      {"壁纸 (1)", both, "%E5%A3%81%E7%BA%B8+(1)"},
      {"\xAB", {}, "%AB"},
      {"/:?&=!+,", both, "%2F%3A%3F%26%3D%21%2B%2C"},
      {"Az09-.", {}, "Az09-."},
      {std::string("a\0b", 3), {}, "ab"},
      {"", utf8, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.text, c.options), c.expected) << c.text;
}

}  // namespace
}  // namespace pixora
