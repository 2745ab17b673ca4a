/*
 * Tests keyword collection. Each line of kWords is searched among the wallpaper matches, and
 * answers over 10000 bytes are saved as word plus match position into save folder/word. A word
 * with one to three matches is topped up from the second source (requests containing
 * "/intf/search"), whose pictures are saved as word_position. The helpers TidySearchWords and
 * CountLines are tested directly. Run tests drive kButton, whose caption switches between start
 * and stop, and they use OnRequest hooks to act in the middle of a download.
 */
#include "collect/KeywordCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "platform/FileSystem.h"

#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

constexpr const char* kButton = "按钮_关键词下载";
constexpr const char* kWords = "编辑框_搜索词";
constexpr const char* kStatus = "标签_搜索显示";
constexpr const char* kPreview = "图片框1";

// Counts logged requests that contain part anywhere. With "/intf/search" it tells whether the
// second source was asked.
int CountRequests(const CollectRig& rig, const std::string& part) {
  auto requests = rig.service.Requests();
  return static_cast<int>(
      std::count_if(requests.begin(), requests.end(),
                    [&](const std::string& r) { return r.find(part) != std::string::npos; }));
}

// Leading and trailing CR LF are removed, and runs of empty lines shrink to one line break. Empty
// input gives empty output.
TEST(TidySearchWords, DropsOuterLineBreaksAndEmptyLines) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\r\n猫\r\n\r\n狗\r\n", "猫\r\n狗"},
      {"猫\r\n狗", "猫\r\n狗"},
      {"猫\r\n\r\n\r\n狗", "猫\r\n狗"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TidySearchWords(c.in), c.out) << c.in;
}

// Empty text has 0 lines, not 1. "猫\r\n狗\r\n" holds two line feeds, so it counts 3.
TEST(CountLines, CountsLineFeedsPlusOne) {
  EXPECT_EQ(CountLines(""), 0);
  EXPECT_EQ(CountLines("猫"), 1);
  EXPECT_EQ(CountLines("猫\r\n狗\r\n"), 3);
}

// The save folder with and without a trailing "/" gives the same files.
class KeywordRun : public ::testing::TestWithParam<const char*> {};

// 猫 has five matches, 狗 has two plus a second-source list of three (one of them unserved), and 鱼
// has none.
TEST_P(KeywordRun, CollectsBothSourcesIntoOneFolderPerWord) {
  CollectRig rig;
  for (int i = 1; i <= 5; ++i)
    rig.service.AddPicture("/cat/" + std::to_string(i) + ".jpg", CollectJpeg(20000, 0x10 + i));
  rig.service.AddPicture("/dog/1.jpg", CollectJpeg(12000, 0x31));
  rig.service.AddPicture("/dog/2.jpg", CollectJpeg(12000, 0x32));
  rig.service.AddPicture("/dog2/a.jpg", CollectJpeg(15000, 0x41));
  rig.service.AddPicture("/dog2/b.jpg", CollectJpeg(15000, 0x42));
  rig.service.SetWallpaperMatches(
      "猫", {"/cat/1.jpg", "/cat/2.jpg", "/cat/3.jpg", "/cat/4.jpg", "/cat/5.jpg"});
  rig.service.SetWallpaperMatches("狗", {"/dog/1.jpg", "/dog/2.jpg"});
  rig.service.SetSecondSourceList("狗", {"/dog2/a.jpg", "/dog2/b.jpg", "/missing.jpg"});
  rig.service.SetSecondSourceList("猫", {"/dog2/a.jpg"});  // never asked: 猫 has 5

  // GetParam adds "" or "/" to the save folder. Both must lead to the same files.
  rig.SetText("编辑框_目录", rig.save_dir() + GetParam());
  rig.SetText(kWords, "\r\n猫\r\n\r\n鱼\r\n狗\r\n");
  rig.Click(kButton);
  // The caption changes as soon as the click is handled, before the task ends.
  EXPECT_EQ(rig.Text(kButton), "停止下载");
  rig.runner.JoinAll();

  // The words field is written back in its tidied form.
  EXPECT_EQ(rig.Text(kWords, PropertyId::Content), "猫\r\n鱼\r\n狗");
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), (Names{"狗", "猫"}));  // 鱼 found nothing
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/猫"),
            (Names{"猫1.jpg", "猫2.jpg", "猫3.jpg", "猫4.jpg", "猫5.jpg"}));
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/猫/猫4.jpg", CollectJpeg(20000, 0x14)));
  // 狗's own matches give 狗1 and 狗2, and the second source gives 狗_1 and 狗_2. The unserved address
  // saves nothing.
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/狗"),
            (Names{"狗1.jpg", "狗2.jpg", "狗_1.jpg", "狗_2.jpg"}));
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/狗/狗_2.jpg", CollectJpeg(15000, 0x42)));
  // The count runs to the list's length whatever was saved; the button keeps
  // its running caption after a run that ended by itself.
  EXPECT_EQ(rig.Text(kStatus), "模式二采集：狗3/3");
  EXPECT_EQ(rig.Text(kButton), "停止下载");
  EXPECT_EQ(CountRequests(rig, "/intf/search"), 1);  // for 狗 only
  EXPECT_TRUE(rig.dialogs.shown().empty());

  // One click puts the caption back without starting anything, the next starts a run.
  const size_t requests = rig.service.Requests().size();
  // With the running caption still shown, this click only restores the start caption. The request
  // count stays the same.
  rig.ClickAndFinish(kButton);
  EXPECT_EQ(rig.Text(kButton), "开始下载");
  EXPECT_EQ(rig.service.Requests().size(), requests);
}

INSTANTIATE_TEST_SUITE_P(SaveFolder, KeywordRun, ::testing::Values("", "/"));

TEST(KeywordCollection, KeepsOnlyAnswersAbove10000BytesButPreviewsEveryAnswer) {
  CollectRig rig;
  rig.service.AddPicture("/p/10000.jpg", CollectJpeg(10000, 1));
  rig.service.AddPicture("/p/10001.jpg", CollectJpeg(10001, 2));
  rig.service.AddPicture("/p/small.jpg", CollectJpeg(3000, 3));
  // The fourth match points at a 404 page; the total of 4 asks no second source.
  rig.service.SetWallpaperMatches("猫",
                                  {"/p/10000.jpg", "/p/10001.jpg", "/p/404.jpg", "/p/small.jpg"});
  rig.SetText(kWords, "猫");
  rig.ClickAndFinish(kButton);

  // The name uses the match position (2), so numbers have gaps where answers were dropped. Exactly
  // 10000 bytes is not kept.
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/猫"), Names{"猫2.jpg"});
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/猫/猫2.jpg", CollectJpeg(10001, 2)));
  // The small picture was the last answer, so it is the one previewed.
  EXPECT_TRUE(CollectRig::SameBytes(rig.Text(kPreview, PropertyId::Picture), CollectJpeg(3000, 3)));
  EXPECT_EQ(rig.Text(kStatus), "采集：猫4/4");
  // A total of 4 is above three, so no top-up is asked.
  EXPECT_EQ(CountRequests(rig, "/intf/search"), 0);
  // Every address was fetched in order, unescaped.
  const auto requests = rig.service.Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/p/404.jpg"), requests.end());
}

// Only a word with one to three matches is topped up; a word without any
// match gets no folder and so nothing to top up.
TEST(KeywordCollection, SecondSourceTopsUpWordsWithThreeMatchesOrFewer) {
  struct Case {
    int total;
    bool topped_up;
  } cases[] = {{0, false}, {1, true}, {3, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "total " << c.total);
    CollectRig rig;
    std::vector<std::string> matches;
    for (int i = 1; i <= c.total; ++i) {
      matches.push_back("/p/" + std::to_string(i) + ".jpg");
      rig.service.AddPicture(matches.back(), CollectJpeg(20000, static_cast<unsigned char>(i)));
    }
    rig.service.AddPicture("/extra.jpg", CollectJpeg(15000, 0x50));
    rig.service.SetWallpaperMatches("猫", matches);
    rig.service.SetSecondSourceList("猫", {"/extra.jpg"});
    rig.SetText(kWords, "猫");
    rig.ClickAndFinish(kButton);

    // When a word is topped up, the second source is asked once, and its first picture is saved as
    // 猫_1.jpg.
    EXPECT_EQ(CountRequests(rig, "/intf/search"), c.topped_up ? 1 : 0);
    EXPECT_EQ(FileSystem::Exists(rig.save_dir() + "/猫/猫_1.jpg"), c.topped_up);
  }
}

TEST(KeywordCollection, SecondSourceCountsThroughItsListAndTakesItsAddressesAsGiven) {
  CollectRig rig;
  rig.service.AddPicture("/p/1.jpg", CollectJpeg(20000, 1));
  rig.service.AddPicture("/二/甲.jpg", CollectJpeg(15000, 2));
  rig.service.AddPicture("/p/small.jpg", CollectJpeg(3000, 3));
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg"});
  rig.service.SetSecondSourceList("猫", {"/二/甲.jpg", "/p/small.jpg"});
  Names statuses;  // written by the task, read after it has been joined
  // The callback fires on every property change of any control, so only changes to the status
  // label are recorded.
  rig.main.Subscribe([&](const ControlName& name, Property) {
    if (name == kStatus) statuses.push_back(rig.Text(kStatus));
  });
  rig.SetText(kWords, "猫");
  rig.ClickAndFinish(kButton);

  // One first-source update, then a mode-two count that runs through the second list's length of
  // 2. The too-small answer is counted as well.
  EXPECT_EQ(statuses, (Names{"采集：猫1/1", "模式二采集：猫1/2", "模式二采集：猫2/2"}));
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/猫"), (Names{"猫1.jpg", "猫_1.jpg"}));
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/猫/猫_1.jpg", CollectJpeg(15000, 2)));
  // The last answer is previewed though it is too small to keep.
  EXPECT_TRUE(CollectRig::SameBytes(rig.Text(kPreview, PropertyId::Picture), CollectJpeg(3000, 3)));
}

// The preview box is unticked before the run. No picture is shown, but the file is still saved.
TEST(KeywordCollection, PreviewSwitchReadAtEachPicture) {
  CollectRig rig;
  rig.service.AddPicture("/p/1.jpg", CollectJpeg(20000, 1));
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg"});
  rig.main.SetBool("选择框_预览图片", PropertyId::Checked, false);
  rig.SetText(kWords, "猫");
  rig.ClickAndFinish(kButton);
  EXPECT_EQ(rig.Text(kPreview, PropertyId::Picture), "");
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/猫"), Names{"猫1.jpg"});
}

// "\r\n" tidies to nothing, so the information box appears and the run sends no request and
// creates no folder.
TEST(KeywordCollection, EmptyWordsShowTheInformationBoxAndFetchNothing) {
  CollectRig rig;
  rig.SetText(kWords, "\r\n");
  rig.ClickAndFinish(kButton);
  ASSERT_EQ(rig.dialogs.shown().size(), 1u);
  EXPECT_EQ(rig.dialogs.shown()[0].first, "请正确填写搜索词，一行一个");
  EXPECT_EQ(rig.dialogs.shown()[0].second, "信息：");
  EXPECT_TRUE(rig.service.Requests().empty());
  EXPECT_TRUE(CollectRig::Entries(rig.save_dir()).empty());
}

TEST(KeywordCollection, StopClickMidDownloadLeavesNoPartialFileAndNoFurtherRequest) {
  CollectRig rig;
  for (int i = 1; i <= 5; ++i)
    rig.service.AddPicture("/p/" + std::to_string(i) + ".jpg", CollectJpeg(300000, i));
  rig.service.SetWallpaperMatches("猫",
                                  {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg"});
  // The user clicks "停止下载" while the third picture is on its way.
  std::promise<void> started;
  std::shared_future<void> started_future = started.get_future().share();
  // The hook runs when the service receives the third picture request. It waits until the starting
  // click has returned, then clicks again to stop.
  rig.service.OnRequest([&](const std::string& target) {
    if (target != "/p/3.jpg") return;
    started_future.wait();
    rig.Click(kButton);
  });
  rig.SetText(kWords, "猫\r\n狗");
  rig.Click(kButton);
  // Releases the hook only after the first click has returned, so the stop click is handled as a
  // separate click.
  started.set_value();
  rig.runner.JoinAll();

  EXPECT_EQ(rig.Text(kButton), "开始下载");
  // The third picture is never saved, no request follows it, and 狗 is never started.
  EXPECT_EQ(CollectRig::Entries(rig.save_dir() + "/猫"), (Names{"猫1.jpg", "猫2.jpg"}));
  EXPECT_EQ(rig.service.Requests().back(), "/p/3.jpg");
  // The status had already moved to 3/5 before the fetch. The preview shows picture 2, the last
  // one received in full.
  EXPECT_EQ(rig.Text(kStatus), "采集：猫3/5");
  EXPECT_TRUE(
      CollectRig::SameBytes(rig.Text(kPreview, PropertyId::Picture), CollectJpeg(300000, 2)));
}

TEST(KeywordCollection, SaveFolderIsReadAnewForEachWord) {
  CollectRig rig;
  rig.service.AddPicture("/p/1.jpg", CollectJpeg(20000, 1));
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg"});
  rig.service.SetWallpaperMatches("狗", {"/p/1.jpg"});
  const std::string other = rig.temp.path() + "/other";
  ASSERT_TRUE(FileSystem::CreateDirectory(other));
  // The user points the save folder elsewhere while the first word runs.
  rig.service.OnRequest([&](const std::string& target) {
    // Changes the folder while 猫's picture downloads. 猫 still lands in the old folder, and 狗 reads
    // the new one.
    if (target == "/p/1.jpg") rig.SetText("编辑框_目录", other);
  });
  rig.SetText(kWords, "猫\r\n狗");
  rig.ClickAndFinish(kButton);
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), Names{"猫"});
  EXPECT_EQ(CollectRig::Entries(other), Names{"狗"});
}

TEST(KeywordCollection, MissingSaveFolderIsCreatedWithItsParents) {
  CollectRig rig;
  rig.service.AddPicture("/p/1.jpg", CollectJpeg(20000, 1));
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg"});
  const std::string save = rig.temp.path() + "/absent/图片";
  rig.SetText("编辑框_目录", save);
  rig.SetText(kWords, "猫");
  rig.ClickAndFinish(kButton);
  // Both missing levels, "absent" and "图片", are created before the word folder.
  EXPECT_EQ(CollectRig::Entries(save + "/猫"), Names{"猫1.jpg"});
}

TEST(KeywordCollection, UncreatableSaveFolderSavesNothingAndGoesOn) {
  CollectRig rig;
  rig.service.AddPicture("/p/1.jpg", CollectJpeg(20000, 1));
  rig.service.SetWallpaperMatches("猫", {"/p/1.jpg"});
  rig.service.SetWallpaperMatches("狗", {"/p/1.jpg"});
  // A file stands where the save folder should be.
  const std::string blocked = rig.temp.path() + "/file";
  ASSERT_TRUE(FileSystem::WriteFileAtomic(blocked, "x"));
  rig.SetText("编辑框_目录", blocked);
  rig.SetText(kWords, "猫\r\n狗");
  rig.ClickAndFinish(kButton);
  // The blocking file keeps its content. The run still goes on to 狗, whose status is the last one
  // shown.
  EXPECT_EQ(FileSystem::ReadFile(blocked).value_or(""), "x");
  EXPECT_EQ(rig.Text(kStatus), "采集：狗1/1");
}

}  // namespace
}  // namespace pixora
