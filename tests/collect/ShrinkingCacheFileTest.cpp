// The music player may shorten or replace a cache file while the extraction
// reads it. Whatever it does, the program must not die (a mapped page past
// the new end raises SIGBUS), no torn picture may be written, and the run
// goes on with the next file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>

#include "collect/CachePieceReader.h"
#include "collect/SingerPhotos.h"
#include "platform/FileSystem.h"
#include "tests/support/ModelWatch.h"
#include "tests/support/collect_TestRig.h"

namespace pixora {
namespace {

using testing::CollectJpeg;
using testing::CollectRig;
using Names = std::vector<std::string>;

constexpr const char* kButton = "按钮_开始提取";
constexpr const char* kStatus = "标签3";
constexpr const char* kDone = "解析完成，请查看是否成功";
constexpr size_t kPictureSize = 100'000;
constexpr size_t kPictures = 40;  // 4 MB: several chunks

class ShrinkingCacheFile : public ::testing::Test {
 protected:
  ShrinkingCacheFile() {
    // Piece 1 is empty (the file starts with a picture), piece k is picture k-1.
    for (size_t i = 0; i < kPictures; ++i)
      pictures.push_back(CollectJpeg(kPictureSize, static_cast<unsigned char>(0x10 + i)));
    for (const std::string& p : pictures) big += p;
    EXPECT_TRUE(FileSystem::CreateDirectoryTree(CacheFolder()));
  }
  std::string CacheFolder() const { return rig.app_data_dir() + "/KuGou8/SingerImg"; }
  std::string Piece(size_t m) const { return pictures[m - 2]; }
  // Offset in the big file at which piece m starts.
  static size_t Start(size_t m) { return (m - 2) * kPictureSize; }

  CollectRig rig;
  Names pictures;
  std::string big;
};

TEST_F(ShrinkingCacheFile, ShortenedWhileReadGivesOnlyWholePicturesAndTheRunGoesOn) {
  struct Case {
    const char* name;
    size_t cut;  // the file's new length
    // The last piece written: the one before the piece the cut falls in,
    // or 0 when that depends on how much was read before the cut.
    size_t last_written;
  } cases[] = {
      // Well past what has been read when the first portrait appears.
      {"cut inside a later picture", Start(30) + kPictureSize / 2, 29},
      // Half a marker is no marker: the cut falls in the piece before it.
      {"cut in the middle of a later marker", Start(25) + 4, 23},
      {"emptied", 0, 0},
  };
  static_assert(25 * kPictureSize > 2 * kCacheReadChunk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = CacheFolder() + "/歌手.krs";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, big));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(CacheFolder() + "/other.krs",
                                            pictures[0] + pictures[1] + pictures[2]));
    for (const std::string& old : CollectRig::Entries(rig.save_dir()))
      ASSERT_TRUE(FileSystem::RemoveFile(rig.save_dir() + "/" + old));
    // The player shortens the file when its first portrait is on the screen:
    // the extraction has the file open and has read part of it.
    std::atomic<bool> cut_done{false};
    const int id = rig.main.Subscribe([&](const ControlName& name, Property) {
      if (name != "图片框1" || cut_done) return;
      if (rig.Text("图片框1", PropertyId::Picture) != Piece(4)) return;
      cut_done = ::truncate(FileSystem::NativePath(path).c_str(), static_cast<off_t>(c.cut)) == 0;
    });
    rig.ClickAndFinish(kButton);
    rig.main.Unsubscribe(id);

    ASSERT_TRUE(cut_done);
    EXPECT_EQ(rig.Text(kStatus), kDone);
    EXPECT_EQ(rig.Text(kButton), "开始提取");
    const Names saved = CollectRig::Entries(rig.save_dir());
    // The other file is extracted all the same.
    EXPECT_TRUE(CollectRig::FileHolds(rig.save_dir() + "/other_4.jpg", pictures[2]));
    size_t last = 3;
    while (last + 1 <= kPictures + 1 &&
           FileSystem::Exists(rig.save_dir() + "/歌手_" + std::to_string(last + 1) + ".jpg"))
      ++last;
    EXPECT_EQ(saved.size(), 1 + (last - 3)) << "pieces written out of order";
    for (size_t m = 4; m <= last; ++m) {
      EXPECT_TRUE(
          CollectRig::FileHolds(rig.save_dir() + "/歌手_" + std::to_string(m) + ".jpg", Piece(m)))
          << m;
    }
    if (c.last_written != 0) {
      EXPECT_EQ(last, c.last_written);
    } else {
      EXPECT_GE(last, 4u);
      EXPECT_LT(last, kPictures + 1) << "the pieces read after the cut were written";
    }
  }
}

// A pipe named like a cache file has no writer: reading it would wait for
// ever, and the run with it.
TEST_F(ShrinkingCacheFile, APipeNamedLikeACacheFileIsPassedOver) {
  const std::string pipe = CacheFolder() + "/管道.krs";
  ASSERT_EQ(::mkfifo(FileSystem::NativePath(pipe).c_str(), 0600), 0);
  ASSERT_TRUE(FileSystem::WriteFileAtomic(CacheFolder() + "/歌手.krs",
                                          pictures[0] + pictures[1] + pictures[2]));
  test::ModelWatch watch(rig.main);
  rig.Click(kButton);
  const bool finished =
      watch.WaitUntil([&] { return rig.Text(kStatus) == kDone; }, std::chrono::seconds(20));
  if (!finished) {
    // Lets a reader stuck in opening the pipe go, so that the task ends.
    const int writer = ::open(FileSystem::NativePath(pipe).c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  rig.runner.JoinAll();
  EXPECT_TRUE(finished);
  EXPECT_EQ(CollectRig::Entries(rig.save_dir()), Names{"歌手_4.jpg"});
}

}  // namespace
}  // namespace pixora
