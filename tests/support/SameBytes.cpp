/*
 * Returns success for identical byte strings. Otherwise the failure gives both sizes, the offset
 * of the first differing byte and up to 40 bytes of each from that offset.
 */
#include "tests/support/SameBytes.h"

#include <algorithm>

namespace pixora::test {

testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return testing::AssertionSuccess();
  // When one string is a prefix of the other, the mismatch lands at the shorter one's end, and
  // substr then shows an empty string for it.
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto at = static_cast<std::size_t>(a - actual.begin());
  constexpr std::size_t kShown = 40;
  return testing::AssertionFailure()
         << actual.size() << " bytes instead of " << expected.size() << ", first difference at "
         << at << ": \"" << actual.substr(at, kShown) << "\" instead of \""
         << expected.substr(at, kShown) << "\"";
}

}  // namespace pixora::test
