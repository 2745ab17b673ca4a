#include "ui/qt/ControlAdapters.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

TEST(ControlAdapters, EveryKindOfTheModelHasOne) {
  const ControlAdapters adapters;
  // KindName names every kind (the compiler checks its switch), so the first
  // value it has no name for lies past the last kind.
  int kind = 0;
  for (; !KindName(static_cast<ControlKind>(kind)).empty(); ++kind)
    EXPECT_NE(adapters.Find(static_cast<ControlKind>(kind)), nullptr) << "kind " << kind;
  EXPECT_GT(kind, static_cast<int>(ControlKind::Timer));
  // A kind without an adapter is reported, not papered over.
  EXPECT_EQ(adapters.Find(static_cast<ControlKind>(kind)), nullptr);
}

}  // namespace
}  // namespace pixora
