/*
 * Checks the integer box's two rules: which typed characters it lets into the text, and how
 * Normalise rewrites the text once the box is left.
 */
#include "ui/IntegerInput.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

// What an integer box holds after typing `keys` one by one.
std::string Type(std::u32string_view keys) {
  std::string text;
  for (char32_t ch : keys)
    if (IntegerInput::AcceptsTypedCharacter(ch) && ch >= 0x20) text += static_cast<char>(ch);
  return text;
}

TEST(IntegerInput, TypingKeepsOnlyDigitsAndMinus) {
  EXPECT_EQ(Type(U"12a3"), "123");
  EXPECT_EQ(Type(U"abc"), "");
  EXPECT_EQ(Type(U"-4５x"), "-4");  // a full-width digit is not a digit
  EXPECT_TRUE(IntegerInput::AcceptsTypedCharacter(U'\b'));
  EXPECT_TRUE(IntegerInput::AcceptsTypedCharacter(U'\t'));
  EXPECT_TRUE(IntegerInput::AcceptsTypedCharacter(U'\x7F'));  // delete
  EXPECT_FALSE(IntegerInput::AcceptsTypedCharacter(U' '));
  EXPECT_FALSE(IntegerInput::AcceptsTypedCharacter(U'+'));
}

TEST(IntegerInput, LeavingTheBoxNormalisesTheText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Zero reads back as empty, anything after the leading integer is cut ("5-3" gives "5"), and
  // values beyond the 32-bit range are clamped, so 2147483648 becomes 2147483647.
  const Case cases[] = {
      {"123", "123"},
      {"0", ""},
      {"", ""},
      {"-", ""},
      {"007", "7"},
      {"-42", "-42"},
      {"5-3", "5"},
      {"--5", ""},
      {"2147483647", "2147483647"},
      {"2147483648", "2147483647"},
      {"99999999999999999999999", "2147483647"},
      {"-2147483649", "-2147483648"},
      {"-99999999999999999999999", "-2147483648"},
  };
  // Streaming the input text names the failing case in the message.
  for (const Case& c : cases) EXPECT_EQ(IntegerInput::Normalise(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace pixora
