#include "collect/CachePieceReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "collect/SingerPhotos.h"
#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

using Pieces = std::vector<std::string>;
const std::string kMarker(kPictureMarker);

Pieces SplitWhole(const std::string& data) {
  Pieces out;
  for (std::string_view piece : SplitAtMarker(data)) out.emplace_back(piece);
  return out;
}

// Reads `data` back from a file piece by piece; each picture is checked to
// be the marker followed by its piece.
Pieces ReadPieces(const TempFolder& temp, const std::string& data) {
  const std::string path = temp.path() + "/歌手.krs";
  EXPECT_TRUE(FileSystem::WriteFileAtomic(path, data));
  FileValue<SequentialFile> file = SequentialFile::Open(path);
  EXPECT_TRUE(file.ok());
  if (!file) return {};
  CachePieceReader reader(std::move(*file));
  Pieces out;
  while (reader.Next()) {
    EXPECT_EQ(reader.number(), out.size() + 1);
    const std::string marker = reader.number() == 1 ? "" : kMarker;
    EXPECT_EQ(reader.picture(), marker + std::string(reader.piece()));
    out.emplace_back(reader.piece());
  }
  EXPECT_FALSE(reader.cut());
  return out;
}

// The reader sees the file a chunk at a time; its pieces must be those of
// the whole file split at once, wherever the chunk edges fall.
TEST(CachePieceReader, GivesThePiecesOfTheWholeFileWhereverTheChunksEnd) {
  TempFolder temp;
  const size_t edge = kCacheReadChunk;
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"no marker", "KRS header"},
      {"marker only", kMarker},
      {"ends in a marker", "A" + kMarker},
      {"two markers in a row", kMarker + kMarker + "A"},
      {"picture longer than two chunks",
       "head" + kMarker + std::string(2 * edge + 5, 'p') + kMarker + "tail"},
      {"file of exactly one chunk", std::string(edge - 8, 'h') + kMarker},
  };
  // A marker on each side of the first chunk's end, and across it at every offset.
  for (size_t before = 0; before <= 10; ++before) {
    cases.push_back({"marker " + std::to_string(before) + " bytes before the edge",
                     kMarker + std::string(edge - before, 'x') + kMarker + std::string(20, 'y')});
  }
  for (const auto& [name, data] : cases) {
    EXPECT_EQ(ReadPieces(temp, data), SplitWhole(data)) << name;
  }
}

// A pipe named like a cache file: opening must neither wait for a writer
// nor read it.
TEST(CachePieceReader, OnlyRegularFilesOpen) {
  TempFolder temp;
  const std::string pipe = temp.path() + "/管道.krs";
  ASSERT_EQ(::mkfifo(FileSystem::NativePath(pipe).c_str(), 0600), 0);
  auto opened = std::async(std::launch::async, [&] { return SequentialFile::Open(pipe).error(); });
  if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "opening a pipe waits for a writer";
    // Lets the stuck open go.
    const int writer = ::open(FileSystem::NativePath(pipe).c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  EXPECT_EQ(opened.get(), EINVAL);
  EXPECT_EQ(SequentialFile::Open(temp.path()).error(), EISDIR);
  EXPECT_EQ(SequentialFile::Open(temp.path() + "/无.krs").error(), ENOENT);
}

}  // namespace
}  // namespace pixora
