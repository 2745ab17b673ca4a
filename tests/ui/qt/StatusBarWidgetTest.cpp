/*
 * Checks that StatusBarWidget lays its parts out from the left with the given widths, a -1 width
 * taking what is left, and that part texts are set and read by index. PartSpans reads each direct
 * QLabel child's x and width, so the layout must have run at the bar's final size before spans are
 * compared.
 */
#include "ui/qt/StatusBarWidget.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLayout>
#include <utility>
#include <vector>

namespace pixora {
namespace {

// Left edge and width of each part.
std::vector<std::pair<int, int>> PartSpans(const StatusBarWidget& bar) {
  std::vector<std::pair<int, int>> spans;
  for (const QLabel* part : bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    spans.push_back({part->x(), part->width()});
  return spans;
}

TEST(StatusBarWidget, PartsKeepTheirWidthsFromTheLeftAndMinusOneTakesTheRest) {
  struct Case {
    std::vector<int> widths;
    std::vector<std::pair<int, int>> laid_out;  // in a bar 600 pixels wide, parts 2 apart
  };
  // For the first case: 99 at 0; 2 apart gives 101; 101 + 200 + 2 gives 303; the -1 part takes 600
  // - 303 = 297.
  const Case cases[] = {
      {{99, 200, -1}, {{0, 99}, {101, 200}, {303, 297}}},
      {{50, 60}, {{0, 50}, {52, 60}}},
  };
  for (const Case& c : cases) {
    StatusBarWidget bar(c.widths);
    bar.resize(600, 20);
    // Applies the layout at once, so the spans reflect the 600-pixel width.
    bar.layout()->activate();
    EXPECT_EQ(PartSpans(bar), c.laid_out);
  }
}

TEST(StatusBarWidget, EachPartShowsItsOwnText) {
  StatusBarWidget bar({99, 200, -1});
  bar.SetPartText(0, QStringLiteral("a"));
  bar.SetPartText(2, QStringLiteral("c"));
  bar.SetPartText(3, QStringLiteral("none"));  // no such part
  EXPECT_EQ(bar.PartText(0), QStringLiteral("a"));
  EXPECT_EQ(bar.PartText(1), QString());
  EXPECT_EQ(bar.PartText(2), QStringLiteral("c"));
  EXPECT_EQ(bar.PartText(3), QString());
}

}  // namespace
}  // namespace pixora
