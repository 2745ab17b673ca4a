/*
 * Uses a ModelWatch, which records every caption the status label takes during one run, to check
 * that each album's status shows its tag as received while its folder uses the cleaned tag and
 * title.
 */
#include <gtest/gtest.h>

#include "collect/AlbumCollection.h"
#include "tests/support/ModelWatch.h"
#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::AlbumRecord;
using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

constexpr const char* kChannel = "ch=beauty&t1=599";
constexpr const char* kStatus = "标签_360";
// The rig's fixed clock time, which ends every status line.
constexpr const char* kNow = "\r\n2021年12月8日10时5分3秒";

// The status line names an album as the site sent it (the title cleaned
// like a file name); only the folder it is saved in is made safe.
TEST(AlbumStatusText, ShowsTheTagAsReceivedWhileTheFolderIsCleaned) {
  // Status is what is shown while that album runs: tag, index over 3, cleaned title. Folder is
  // relative to the program folder, where the album's one picture lands.
  struct Case {
    AlbumRecord record;
    std::string status;
    std::string folder;
  } cases[] = {
      {{"d1", "..", "风/景?"}, "正在采集风/景?1/3..", "风，景,/__"},
      {{"d2", "春/夏?", ".."}, "正在采集..2/3春，夏,", "__/春，夏,"},
      {{"d3", "x", "../../escape"}, "正在采集../../escape3/3x", "..，..，escape/x"},
  };
  CollectRig rig;
  rig.service.AddPicture("/a/1.jpg", CollectJpeg(5000, 1));
  std::vector<AlbumRecord> records;
  for (const Case& c : cases) {
    records.push_back(c.record);
    rig.service.SetAlbum(kChannel, c.record.id, {"/a/1.jpg"});
  }
  rig.service.SetAlbumListPage(kChannel, 30, records);
  rig.SetText("编辑框_采集页数", "1");
  test::ModelWatch watch(rig.main);
  rig.ClickAndFinish("按钮_开始360");

  Names album_statuses;
  // Only the per-album captions are kept, picked by their prefix, and they are compared in run
  // order.
  for (const std::string& text : watch.Texts(kStatus, PropertyId::Caption))
    if (text.starts_with("正在采集")) album_statuses.push_back(text);
  Names want;
  for (const Case& c : cases) want.push_back(c.status + kNow);
  EXPECT_EQ(album_statuses, want);
  for (const Case& c : cases) {
    EXPECT_EQ(CollectRig::Entries(rig.program_dir() + "/" + c.folder), Names{"1.jpg"}) << c.folder;
  }
}

}  // namespace
}  // namespace pixora
