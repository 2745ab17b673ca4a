/*
 * Tests how cache data is split at the picture marker, and the portrait extraction driven through
 * the window model. SplitAtMarker is checked against a table of inputs, and against markers at
 * every offset in a buffer sized exactly to its data. The Extraction fixture writes cache files
 * into the app data folder and records every status label text through a model subscription. It
 * clicks the extraction button through the rig, and each test then checks the saved files, the
 * label and the button caption.
 */
#include "collect/SingerPhotos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>

#include "platform/FileSystem.h"
#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

constexpr const char* kButton = "按钮_开始提取";
constexpr const char* kStatus = "标签3";
// A std::string copy of the marker, so that the cases can build their data with operator+.
const std::string kMarker(kPictureMarker);

TEST(SplitAtMarker, CutsAtEveryMarker) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string data;
    Pieces pieces;
  } cases[] = {
      {"", {}},
      {"head", {"head"}},
      {kMarker + "A" + kMarker + "B", {"", "A", "B"}},
      {"head" + kMarker + "A", {"head", "A"}},
      {kMarker + kMarker + "A", {"", "", "A"}},
      {"A" + kMarker, {"A", ""}},
      // Almost a marker is no marker.
      {kMarker.substr(0, 7) + "x" + kMarker + "A", {kMarker.substr(0, 7) + "x", "A"}},
  };
  // Each piece is copied out of its string_view so the result compares with the expected vector.
  // Empty data gives no pieces, and a marker at the very start or end gives an empty piece there.
  for (const Case& c : cases) {
    Pieces got;
    for (std::string_view piece : SplitAtMarker(c.data)) got.emplace_back(piece);
    EXPECT_EQ(got, c.pieces) << c.data.size();
  }
}

// The search looks at 16 bytes at a time: markers must be found at every
// offset, across block edges, right at the end, and among stray FF D8 pairs,
// without reading a byte past the data (a mapped file may end at a page).
TEST(SplitAtMarker, FindsMarkersAtEveryOffset) {
  for (size_t offset = 0; offset < 40; ++offset) {
    for (size_t tail = 0; tail < 20; ++tail) {
      std::string text =
          std::string(offset, '\xFF') + "\xFF\xD8" + kMarker + std::string(tail, 'x');
      // Puts a D8 at offset / 2 inside the FF run, which makes a stray FF D8 pair. For example,
      // offset 4 gives FF FF D8 FF FF D8 and then the marker, and all six bytes stay in the first
      // piece.
      text[offset / 2] = '\xD8';
      // Exactly as long as the data, with no terminating NUL behind it.
      const auto buffer = std::make_unique<char[]>(text.size());
      std::copy(text.begin(), text.end(), buffer.get());
      auto pieces = SplitAtMarker(std::string_view(buffer.get(), text.size()));
      ASSERT_EQ(pieces.size(), 2u) << offset << " " << tail;
      EXPECT_EQ(pieces[0].size(), offset + 2) << offset << " " << tail;
      EXPECT_EQ(pieces[1].size(), tail) << offset << " " << tail;
    }
  }
}

class Extraction : public ::testing::Test {
 protected:
  Extraction() {
    // Records the label's text at every change, so tests can check the whole sequence of messages
    // and not only the last one.
    rig.main.Subscribe([this](const ControlName& name, Property) {
      if (name == kStatus) statuses.push_back(rig.Text(kStatus));
    });
  }
  std::string CacheFolder() const { return rig.app_data_dir() + "/KuGou8/SingerImg"; }
  void AddCacheFile(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(FileSystem::CreateDirectoryTree(CacheFolder()));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(CacheFolder() + "/" + name, bytes));
  }

  const std::string a = CollectJpeg(700, 0xA1);
  const std::string b = CollectJpeg(800, 0xB2);
  const std::string c = CollectJpeg(900, 0xC3);
  CollectRig rig;
  std::vector<std::string> statuses;
};

TEST_F(Extraction, WritesPortraitsAndTheBigHeadOnlyWhenTicked) {
  struct Case {
    std::string header;
    bool big_head;
    Names files;
  } cases[] = {
      {"", false, {"歌手_4.jpg"}},
      {"", true, {"歌手_3.jpg", "歌手_4.jpg"}},
      {"KRS header bytes", false, {"歌手_4.jpg"}},
  };
  for (const Case& k : cases) {
    // Each case rewrites the cache file with its header before the three pictures and empties the
    // save folder, so the listing shows only this case's output. The notes.txt file holds the same
    // bytes but must yield nothing.
    AddCacheFile("歌手.krs", k.header + a + b + c);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(CacheFolder() + "/notes.txt", a + b + c));
    for (const std::string& old : CollectRig::Entries(rig.save_dir()))
      ASSERT_TRUE(FileSystem::RemoveFile(rig.save_dir() + "/" + old));
    rig.main.SetBool("选择框_下载大头像", PropertyId::Checked, k.big_head);
    rig.ClickAndFinish(kButton);

    // Whatever header comes before the first picture, the third picture is saved as number 4. The
    // second picture, as number 3, appears only when the big-head box is ticked, and the preview
    // ends on the third picture.
    EXPECT_EQ(CollectRig::Entries(rig.save_dir()), k.files) << k.header << k.big_head;
    EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/歌手_4.jpg", c));
    if (k.big_head) {
      EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/歌手_3.jpg", b));
    }
    EXPECT_EQ(rig.Text(kStatus), "解析完成，请查看是否成功");
    EXPECT_EQ(rig.Text(kButton), "开始提取");
    EXPECT_TRUE(CollectRig::SameBytes(rig.Text("图片框1", PropertyId::Picture), c));
  }
}

// The fourth picture follows a bare marker, so two markers stand in a row. Only the third picture
// is saved, and the status and the button keep their in-run texts rather than the completion ones.
TEST_F(Extraction, TwoMarkersInARowEndTheRunAfterThePicturesBefore) {
  AddCacheFile("歌手.krs", a + b + c + kMarker + CollectJpeg(1000, 0xD4));
  rig.ClickAndFinish(kButton);
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), Names{"歌手_4.jpg"});
  EXPECT_EQ(rig.Text(kStatus), "正在解析图集：1");
  EXPECT_EQ(rig.Text(kButton), "停止提取");
}

TEST_F(Extraction, CacheFileExtensionIgnoresCase) {
  AddCacheFile("歌手.KRS", a + b + c);
  rig.ClickAndFinish(kButton);
  const Names saved = CollectRig::Entries(rig.save_dir());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/" + saved[0], c));
}

TEST_F(Extraction, NoCacheFolderFinishesAtOnce) {
  rig.ClickAndFinish(kButton);
  EXPECT_EQ(statuses, (Names{"开始读取解析", "开始读取解析，检测到相关图集：0个",
                             "解析完成，请查看是否成功"}));
  EXPECT_EQ(rig.Text(kButton), "开始提取");
}

TEST_F(Extraction, KrsInsideTheSaveFolderPathIsDroppedToo) {
  AddCacheFile("歌手.krs", a + b + c);
  const std::string save = rig.temp.path() + "/pics.krs";
  ASSERT_TRUE(FileSystem::CreateDirectory(rig.temp.path() + "/pics"));
  // The save path ends in .krs. That folder is created but stays empty, and the portrait goes to
  // the same path without the suffix.
  rig.SetText("编辑框_目录", save);
  rig.ClickAndFinish(kButton);
  EXPECT_TRUE(FileSystem::IsDirectory(save));  // created, but the files go elsewhere
  EXPECT_TRUE(CollectRig::Entries(save).empty());
  EXPECT_EQ(CollectRig::Entries(rig.temp.path() + "/pics"), Names{"歌手_4.jpg"});
}

TEST_F(Extraction, StopClickEndsTheRunAtOnce) {
  const std::string d = CollectJpeg(1000, 0xD4);
  AddCacheFile("one.krs", a + b + c + d);
  AddCacheFile("two.krs", a + b + c + d);
  // The task waits at its first preview until the user has clicked "停止提取".
  std::promise<void> previewed;
  std::promise<void> clicked;
  std::future<void> previewed_future = previewed.get_future();
  std::shared_future<void> clicked_future = clicked.get_future().share();
  // The once_flag sits behind a shared_ptr because std::once_flag cannot be copied, and this lets
  // the lambda be copied. Later preview notifications pass straight through.
  rig.main.Subscribe(
      [&, first = std::make_shared<std::once_flag>()](const ControlName& name, Property) {
        if (name != "图片框1") return;
        std::call_once(*first, [&] {
          previewed.set_value();
          clicked_future.wait();
        });
      });
  rig.Click(kButton);
  if (previewed_future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    clicked.set_value();
    rig.runner.StopAll();  // before the promises the task refers to go
    FAIL() << "no picture was previewed";
  }
  // This second click, on the stop caption, asks the run to stop while the task is still blocked.
  // Only then is the task released, so it resumes into a stop request.
  rig.Click(kButton);
  clicked.set_value();
  rig.runner.JoinAll();

  // The second portrait of the first file is not written.
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), Names{"one_4.jpg"});
  EXPECT_EQ(rig.Text(kButton), "开始提取");
  EXPECT_EQ(rig.Text(kStatus), "正在解析图集：1");
}

}  // namespace
}  // namespace pixora
