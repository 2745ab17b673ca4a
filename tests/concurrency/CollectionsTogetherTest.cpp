// Four album runs, a keyword run and an extraction at once against one
// loopback service: they share the window model, the preview, the service and
// the album folders, and each must still save exactly its own pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

constexpr const char* kChannel = "ch=beauty&t1=599";

TEST(CollectionsTogether, FourAlbumRunsAKeywordRunAndAnExtractionEachSaveTheirOwn) {
  CollectRig rig;
  std::vector<std::string> album;
  for (int i = 1; i <= 3; ++i) {
    album.push_back(CollectJpeg(6000 + 1000 * i, static_cast<unsigned char>(0x20 + i)));
    rig.service.AddPicture("/a/" + std::to_string(i) + ".jpg", album.back());
  }
  // One list page with two albums in the same category. A page count of 1 keeps each album run to
  // this page.
  rig.service.SetAlbumListPage(kChannel, 30, {{"a1", "春", "风景"}, {"a2", "夏", "风景"}});
  rig.service.SetAlbum(kChannel, "a1", {"/a/1.jpg", "/a/2.jpg", "/a/3.jpg"});
  // The second album lists the third picture first. Its files are numbered by position in the
  // album rather than by served name, so the summer folder's 1.jpg holds album[2].
  rig.service.SetAlbum(kChannel, "a2", {"/a/3.jpg", "/a/1.jpg"});
  rig.SetText("编辑框_采集页数", "1");

  std::vector<std::string> cats;
  std::vector<std::string> paths;
  for (int i = 1; i <= 5; ++i) {
    cats.push_back(CollectJpeg(20000 + i, static_cast<unsigned char>(0x40 + i)));
    paths.push_back("/cat/" + std::to_string(i) + ".jpg");
    rig.service.AddPicture(paths.back(), cats.back());
  }
  rig.service.SetWallpaperMatches("猫", paths);
  rig.SetText("编辑框_搜索词", "猫");

  const std::string cache = rig.app_data_dir() + "/KuGou8/SingerImg";
  ASSERT_TRUE(FileSystem::CreateDirectoryTree(cache));
  const std::string portrait = CollectJpeg(900, 0x63);
  ASSERT_TRUE(FileSystem::WriteFileAtomic(
      cache + "/歌手.krs", CollectJpeg(700, 0x61) + CollectJpeg(800, 0x62) + portrait));

  // Four clicks on the album button start four album runs beside the keyword run and the
  // extraction. JoinAll waits for every one of them before anything is checked.
  for (int run = 0; run < 4; ++run) rig.Click("按钮_开始360");
  rig.Click("按钮_关键词下载");
  rig.Click("按钮_开始提取");
  rig.runner.JoinAll();

  const std::string spring = rig.program_dir() + "/风景/春/";
  const std::string summer = rig.program_dir() + "/风景/夏/";
  // Four runs writing the same album folders still leave exactly one file per album picture, each
  // with its whole content.
  EXPECT_EQ(CollectRig::Entries(spring), (Names{"1.jpg", "2.jpg", "3.jpg"}));
  EXPECT_EQ(CollectRig::Entries(summer), (Names{"1.jpg", "2.jpg"}));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(CollectRig::FileHolds(spring + std::to_string(i + 1) + ".jpg", album[i])) << i;
  EXPECT_TRUE(CollectRig::FileHolds(summer + "1.jpg", album[2]));
  EXPECT_TRUE(CollectRig::FileHolds(summer + "2.jpg", album[0]));

  // The save folder holds the extraction's portrait and the keyword folder, whose pictures are
  // named by the keyword plus their position.
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), (Names{"歌手_4.jpg", "猫"}));
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/歌手_4.jpg", portrait));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(
        CollectRig::FileHolds(rig.save_dir() + "/猫/猫" + std::to_string(i + 1) + ".jpg", cats[i]))
        << i;
  }
  EXPECT_EQ(rig.Text("标签3"), "解析完成，请查看是否成功");
  // Each album run asks once for the list page, a request path starting with /zj?, so four clicks
  // give four requests.
  int list_requests = 0;
  for (const std::string& r : rig.service.Requests()) list_requests += r.starts_with("/zj?");
  EXPECT_EQ(list_requests, 4);
}

}  // namespace
}  // namespace pixora
