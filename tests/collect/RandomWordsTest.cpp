/*
 * Checks RandomWordByte against fixed counters and over a sweep of counters. It also checks the
 * 按钮1 action, which appends the number of distinct two-byte entries asked for in its count field
 * to the search words, one entry per CR LF line.
 */
#include "collect/RandomWords.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::CollectRig;

TEST(RandomWordByte, MixesTheCounterAsWritten) {
  struct Case {
    std::uint32_t counter;
    unsigned char byte;
  } cases[] = {
      {0, 0xB4},
      {1, 0xB1},
      {0xFFFFFFFFu, 0xB7},  // the product wraps at 2^32
      {10100, 0xB5},        // the high bit of the shifted value is masked off
  };
  for (const Case& c : cases) EXPECT_EQ(RandomWordByte(c.counter), c.byte) << c.counter;
  // Counters spread over the whole 32-bit range must all give a byte from 0xB0 to 0xDA.
  for (std::uint32_t t = 0; t < 100000; t += 7) {
    const unsigned char b = RandomWordByte(t * 2654435761u);
    ASSERT_GE(b, 0xB0);
    ASSERT_LE(b, 0xDA);
  }
}

// Splits the text added after `before` into its lines, checking each ends in CR LF.
std::vector<std::string> AddedCharacters(const std::string& text, const std::string& before) {
  EXPECT_TRUE(text.starts_with(before));
  std::vector<std::string> added;
  // Each added entry takes 4 bytes: two bytes of the entry, then CR LF. A trailing remainder that
  // is not a multiple of 4 fails at the check below.
  for (size_t i = before.size(); i + 4 <= text.size(); i += 4) {
    EXPECT_EQ(text.substr(i + 2, 2), "\r\n");
    added.push_back(text.substr(i, 2));
  }
  EXPECT_EQ((text.size() - before.size()) % 4, 0u);
  return added;
}

TEST(GenerateRandomWords, AppendsDistinctCharactersOnePerLine) {
  struct Case {
    const char* wanted;
    size_t added;
  } cases[] = {{"3", 3}, {"0", 1}, {"40", 40}};
  for (const Case& c : cases) {
    CollectRig rig;
    rig.SetText("编辑框_关键词个数", c.wanted);
    rig.SetText("编辑框_搜索词", "猫\r\n");
    rig.ClickAndFinish("按钮1");
    auto added = AddedCharacters(rig.Text("编辑框_搜索词", PropertyId::Content), "猫\r\n");
    ASSERT_EQ(added.size(), c.added) << c.wanted;
    EXPECT_EQ(std::set<std::string>(added.begin(), added.end()).size(), c.added);
    for (const std::string& ch : added) {
      EXPECT_GE(static_cast<unsigned char>(ch[0]), 0xB0);
      EXPECT_LE(static_cast<unsigned char>(ch[1]), 0xDA);
    }
  }
}

}  // namespace
}  // namespace pixora
