#pragma once
// Compares byte strings without printing megabytes: a failure names the
// sizes and the first place where they differ.

#include <gtest/gtest.h>

#include <string_view>

namespace pixora::test {

testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace pixora::test
