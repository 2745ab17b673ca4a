/*
 * Tests Announcements against a ServicesRig. The rig holds a local server, endpoint settings, a
 * startup window with its controls, and a shell and dialogs that record what they were asked to
 * do. AnnouncementTask reads gonggao.json under the first update mirror. It puts the all text into
 * status-bar part 2, the ad1url into the advert box's tag, and one of 17 pictures into the advert
 * box. FetchDailyQuote writes its quote into the same status part, led by a space.
 */
#include "services/Announcements.h"

#include <gtest/gtest.h>

#include <set>

#include "services/StartupControls.h"
#include "tests/support/services_TestRig.h"

namespace pixora {
namespace {

using namespace startup_controls;

std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

class AnnouncementsTest : public ::testing::Test {
 protected:
  std::string Line() const {
    // std::get throws if the part's value holds a type other than a string.
    return std::get<std::string>(rig_.startup.Get(kStatusBar, {PropertyId::PartText, 2}));
  }
  std::string Tag() const { return rig_.startup.GetText(kAdvertBox, PropertyId::Tag); }

  test::ServicesRig rig_;
  Announcements announcements_{rig_.context};
};

TEST_F(AnnouncementsTest, TheLineThenTheQuoteAndTheAdvertWithItsLink) {
  rig_.endpoints.update_mirror1 = rig_.server.Url("/m/");
  rig_.endpoints.hitokoto = rig_.server.Url("/quote");
  rig_.server.Put("/m/gonggao.json",
                  Utf8(u8"{\"all\": \"新版上线\", \"ad1url\": \"https://example.com/x\"}"));
  // All 17 pictures are served, each with its number after GIF89a#, so the drawn one can be read
  // back.
  for (int n = 1; n <= 17; ++n)
    rig_.server.Put("/m/tool/ad" + std::to_string(n) + ".gif", "GIF89a#" + std::to_string(n));
  rig_.server.Put("/quote", Utf8(u8"山高水长"));

  announcements_.AnnouncementTask();
  EXPECT_EQ(Line(), "新版上线");
  EXPECT_EQ(Tag(), "https://example.com/x");
  const std::string picture = rig_.startup.GetText(kAdvertBox, PropertyId::Picture);
  ASSERT_TRUE(picture.starts_with("GIF89a#"));
  // Skipping the 7 characters of GIF89a# leaves the number.
  const int n = std::stoi(picture.substr(7));
  EXPECT_TRUE(n >= 1 && n <= 17) << n;

  announcements_.FetchDailyQuote();
  // The quote replaces the announcement and is led by one space.
  EXPECT_EQ(Line(), " 山高水长");
}

TEST_F(AnnouncementsTest, NothingReachableLeavesEmptyContentAndASingleBlank) {
  rig_.endpoints.update_mirror1 = test::DownMirror();
  rig_.endpoints.hitokoto = test::DownMirror();
  // A tag set earlier must be cleared when nothing is reachable.
  rig_.startup.SetText(kAdvertBox, PropertyId::Tag, "earlier");
  announcements_.AnnouncementTask();
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(Tag(), "");
  EXPECT_EQ(rig_.startup.GetText(kAdvertBox, PropertyId::Picture), "");
  announcements_.FetchDailyQuote();
  // With no quote, the line is the leading space alone.
  EXPECT_EQ(Line(), " ");
}

TEST_F(AnnouncementsTest, EveryAdvertFromOneToSeventeenAndNoOther) {
  std::set<int> seen;
  for (int draw = 0; draw < 2000; ++draw) {
    const int n = Announcements::DrawAdvertNumber();
    ASSERT_TRUE(n >= 1 && n <= 17) << n;
    seen.insert(n);
  }
  // 2000 draws make it near certain that each of the 17 numbers shows up.
  EXPECT_EQ(seen.size(), 17u);
}

TEST_F(AnnouncementsTest, APressOnTheAdvertFollowsItsTag) {
  struct Case {
    std::string tag;
    bool opened;
    bool shown;
  };
  const Case cases[] = {
      {"", false, false},
      {"http://example.com", true, false},
      {"https://example.com", true, false},
      {"www.example.com", false, true},
      {"HTTP://example.com", false, true},  // only the lower-case scheme counts
      {"请加群 123", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const size_t opened = rig_.shell.opened().size();
    const size_t shown = rig_.dialogs.shown().size();
    rig_.startup.SetText(kAdvertBox, PropertyId::Tag, c.tag);
    announcements_.OnAdvertPressed();
    EXPECT_EQ(rig_.shell.opened().size(), opened + (c.opened ? 1 : 0));
    ASSERT_EQ(rig_.dialogs.shown().size(), shown + (c.shown ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(rig_.shell.opened().back(), c.tag);
    }
    if (c.shown) {
      EXPECT_EQ(rig_.dialogs.shown().back(), std::make_pair(c.tag, std::string("信息：")));
    }
  }
}

}  // namespace
}  // namespace pixora
