/*
 * Covers album collection in two parts: the cleaning of album folder names, then whole runs
 * through CollectRig. The rig's fake service serves pictures, album-list pages and album address
 * lists registered beforehand, and it logs every request it receives. ListRequests and
 * PictureRequests split that log by path prefix, so list fetches and picture downloads can be
 * counted apart. A run is started by clicking kButton after kPages (and, where needed, kAddresses)
 * is set. Each test then checks the files under the program folder, the status label and the
 * preview picture.
 */
#include "collect/AlbumCollection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/FileSystem.h"
#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::AlbumRecord;
using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

// Control names in the window model. kChannel is the query that the fake service keys album lists
// and albums by.
constexpr const char* kButton = "按钮_开始360";
constexpr const char* kAddresses = "编辑框_360图片网址";
constexpr const char* kPages = "编辑框_采集页数";
constexpr const char* kStatus = "标签_360";
constexpr const char* kChannel = "ch=beauty&t1=599";

// Keeps only album-list requests, in the order the service received them.
Names ListRequests(const CollectRig& rig) {
  Names out;
  for (const std::string& r : rig.service.Requests())
    if (r.starts_with("/zj")) out.push_back(r);
  return out;
}

// Pictures are served under "/a/", so this counts every download of a run, including the address
// that answers 404.
Names PictureRequests(const CollectRig& rig) {
  Names out;
  for (const std::string& r : rig.service.Requests())
    if (r.starts_with("/a/")) out.push_back(r);
  return out;
}

// "/" becomes "，" and "?" becomes ",". A name made only of one or two dots becomes underscores, so
// a folder is never "." or "..". Three dots, and "../.." once its slash is replaced, are not
// level-up names and keep their dots.
TEST(AlbumFolderName, CleansLikeATitleAndNeverNamesALevelUp) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"春/夏?", "春，夏,"}, {"..", "__"},        {".", "_"},
      {"...", "..."},        {"../..", "..，.."}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AlbumFolderName(c.in), c.out) << c.in;
}

class AlbumRun : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.service.AddPicture("/a/1.jpg", CollectJpeg(5000, 1));
    rig.service.AddPicture("/a/2.jpg", CollectJpeg(6000, 2));
    rig.service.AddPicture("/a/3.jpg", CollectJpeg(7000, 3));
    // The first list request of a run asks for offset 30, so this page holds every album of a
    // one-page run. Record fields are id, title, tag.
    rig.service.SetAlbumListPage(kChannel, 30, {{"a1", "春/夏?", "风景"}});
    // The third address answers 404: its page is saved all the same.
    rig.service.SetAlbum(kChannel, "a1", {"/a/1.jpg", "/a/2.jpg", "/a/404.jpg"});
    rig.SetText(kPages, "1");
  }
  // The folder is the program folder, then the cleaned tag, then the cleaned title. The tag needs
  // no change here, and "春/夏?" becomes "春，夏,".
  std::string AlbumFolder() const { return rig.program_dir() + "/风景/春，夏,"; }

  CollectRig rig;
};

TEST_F(AlbumRun, DesignChannelWithOnePageSavesTheAlbumBesideTheProgram) {
  // The design's default address already names kChannel, so the run uses it without the test
  // setting kAddresses.
  EXPECT_NE(rig.Text(kAddresses, PropertyId::Content).find(std::string("/z?") + kChannel),
            std::string::npos);
  rig.ClickAndFinish(kButton);

  // "/z?" in the address becomes "/zj?", and page 1 asks with sn=30.
  EXPECT_EQ(ListRequests(rig), Names{"/zj?ch=beauty&t1=599&sn=30&listtype=new&temp=1"});
  EXPECT_EQ(CollectRig::Entries(rig.program_dir()), Names{"风景"});
  // Files are named by their position in the album, not after the address.
  EXPECT_EQ(CollectRig::Entries(AlbumFolder()), (Names{"1.jpg", "2.jpg", "3.jpg"}));
  EXPECT_TRUE(CollectRig::FileHolds(AlbumFolder() + "/2.jpg", CollectJpeg(6000, 2)));
  // The body of the 404 answer is saved as 3.jpg, so every position gets a file.
  EXPECT_NE(CollectRig::ReadAll(AlbumFolder() + "/3.jpg").find("404"), std::string::npos);
  // The text is the prefix, the tag, the album's index over the album count and the cleaned title,
  // then CR LF and the rig's clock time.
  EXPECT_EQ(rig.Text(kStatus), "正在采集风景1/1春，夏,\r\n2021年12月8日10时5分3秒");
  // Only the first picture of an album is previewed.
  EXPECT_TRUE(
      CollectRig::SameBytes(rig.Text("图片框1", PropertyId::Picture), CollectJpeg(5000, 1)));
  // Nothing lands in the save folder.
  EXPECT_TRUE(CollectRig::Entries(rig.save_dir()).empty());
}

TEST_F(AlbumRun, RerunFetchesOnlyPositionsWithoutBytes) {
  rig.ClickAndFinish(kButton);
  ASSERT_EQ(PictureRequests(rig).size(), 3u);
  rig.ClickAndFinish(kButton);
  // The file saved from the 404 page has bytes too, so it is not fetched again.
  EXPECT_EQ(PictureRequests(rig).size(), 3u);  // nothing new

  // An empty file is a failed download of an earlier run: fetched again.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(AlbumFolder() + "/2.jpg", ""));
  rig.ClickAndFinish(kButton);
  Names pictures = PictureRequests(rig);
  ASSERT_EQ(pictures.size(), 4u);
  // Only the position whose file was emptied is asked again, so the fourth picture request is for
  // it.
  EXPECT_EQ(pictures.back(), "/a/2.jpg");
  EXPECT_TRUE(CollectRig::FileHolds(AlbumFolder() + "/2.jpg", CollectJpeg(6000, 2)));
}

// Click does not wait, so two tasks run at once. Each asks for the list once, and the folder still
// ends with exactly three files.
TEST_F(AlbumRun, TwoClicksRunSideBySide) {
  rig.Click(kButton);
  rig.Click(kButton);
  rig.runner.JoinAll();
  EXPECT_EQ(ListRequests(rig).size(), 2u);
  EXPECT_EQ(CollectRig::Entries(AlbumFolder()), (Names{"1.jpg", "2.jpg", "3.jpg"}));
}

TEST(AlbumCollection, EveryChannelLineRunsEveryPageInOrder) {
  CollectRig rig;
  // An empty line asks with an empty channel query; "end" inside a query cuts it.
  rig.SetText(kAddresses, "http://x/z?ch=a\r\n\r\nhttp://x/z?ch=legend&t=1");
  rig.SetText(kPages, "2");
  rig.ClickAndFinish(kButton);
  // Page n asks with sn = 30 × n. Lines run in the order written, and all pages of a line run
  // before the next line starts.
  EXPECT_EQ(ListRequests(rig), (Names{
                                   "/zj?ch=a&sn=30&listtype=new&temp=1",
                                   "/zj?ch=a&sn=60&listtype=new&temp=1",
                                   "/zj?&sn=30&listtype=new&temp=1",
                                   "/zj?&sn=60&listtype=new&temp=1",
                                   "/zj?ch=leg&sn=30&listtype=new&temp=1",
                                   "/zj?ch=leg&sn=60&listtype=new&temp=1",
                               }));
  // No albums are served, so the last status is the page progress 2/2 with the clock time.
  EXPECT_EQ(rig.Text(kStatus), "采集进度2/2\r\n2021年12月8日10时5分3秒");
}

TEST(AlbumCollection, TagsAndTitlesFromTheSiteStayInsideTheProgramFolder) {
  CollectRig rig;
  rig.service.AddPicture("/a/1.jpg", CollectJpeg(5000, 1));
  rig.service.SetAlbumListPage(kChannel, 30,
                               {{"d1", "..", ".."}, {"d2", "x", "../../escape"}, {"d3", "", ""}});
  for (const char* id : {"d1", "d2", "d3"}) rig.service.SetAlbum(kChannel, id, {"/a/1.jpg"});
  rig.SetText(kPages, "1");
  rig.ClickAndFinish(kButton);

  // d3's empty tag and title name the program folder itself, so its picture lands there directly.
  // d1's ".." tag and title both become "__".
  EXPECT_EQ(CollectRig::Entries(rig.program_dir()), (Names{"..，..，escape", "1.jpg", "__"}));
  EXPECT_EQ(CollectRig::Entries(rig.program_dir() + "/__/__"), Names{"1.jpg"});
  EXPECT_EQ(CollectRig::Entries(rig.program_dir() + "/..，..，escape/x"), Names{"1.jpg"});
  // Nothing beside the program folder.
  EXPECT_EQ(CollectRig::Entries(rig.temp.path()), (Names{"config", "program", "save"}));
}

}  // namespace
}  // namespace pixora
