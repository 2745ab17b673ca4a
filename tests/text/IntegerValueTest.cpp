/*
 * Checks IntegerValue against a table: leading spaces and tabs are skipped, one sign may come
 * right before the digits, trailing text is ignored, text with no number gives 0, and values past
 * the int range are clamped to its limits.
 */
#include "text/IntegerValue.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(IntegerValue, ReadsTheLeadingNumberAndClampsIt) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"300", 300},
      {" 12px", 12},
      {"\t7", 7},
      {"-3", -3},
      {"+5", 5},
      {"- 3", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pixora
