#include "collect/SingerPhotos.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstring>

#include <chrono>
#include <string>

#include "collect/CachePieceReader.h"
#include "collect/PictureSaving.h"
#include "platform/FileSystem.h"
#include "platform/SequentialFile.h"
#include "task/CurrentTask.h"
#include "task/QuietFailure.h"
#include "text/CodePage.h"
#include "text/TextMarkers.h"
#include "ui/MainControls.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
namespace mc = main_controls;

// A shorter picture means the file's pictures are over (or broken): the run stops.
constexpr size_t kShortestPicture = 100;
constexpr size_t kFirstPortrait = 4;
constexpr size_t kBigHead = 3;

bool IsCacheFile(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".krs";
}

std::vector<std::string> CacheFiles(const std::string& folder) {
  FileValue<std::vector<std::string>> names = FileSystem::ListDirectory(folder);
  std::vector<std::string> files;
  if (!names) {
    // No cache folder just means no music player: the count shown is 0.
    if (names.error() != ENOENT) NoteQuietFileFailure("CacheFiles", folder, names.result());
    return files;
  }
  for (std::string& name : *names)
    if (IsCacheFile(name)) files.push_back(std::move(name));
  return files;
}

enum class Extraction { kGoOn, kRunEnds };

// Writes the pictures of one cache file as `target_stem` + "_" + m + ".jpg".
// The file is read as it goes, not mapped: the music player may shorten it
// meanwhile, and a mapped page past the new end would kill the program.
Extraction ExtractFile(WindowModel& main, const std::string& cache_file,
                       const std::string& target_stem) {
  FileValue<SequentialFile> file = SequentialFile::Open(cache_file);
  // An unreadable cache file yields no pictures, like an empty one.
  if (!file) {
    NoteQuietFileFailure("ExtractSingerPhotos", cache_file, file.result());
    return Extraction::kGoOn;
  }
  CachePieceReader pieces(std::move(*file));
  while (pieces.Next()) {
    const size_t m = pieces.number();
    if (m < kBigHead) continue;
    const std::string_view picture = pieces.picture();
    if (picture.size() < kShortestPicture) return Extraction::kRunEnds;
    if (m < kFirstPortrait && !main.GetBool(mc::kBigHeadSwitch, PropertyId::Checked)) continue;
    if (CurrentTask::StopRequested()) return Extraction::kRunEnds;
    const std::string target =
        ReplaceAll(target_stem + "_" + std::to_string(m) + ".jpg", ".krs", "");
    // A picture that cannot be saved is passed over; the status line does not say so.
    NoteQuietFileFailure("ExtractSingerPhotos", target, SavePicture(target, picture));
    ShowPreview(main, picture);
  }
  // The piece that was cut short may be torn: it is left out.
  if (pieces.read_error() != 0) {
    NoteQuietFileFailure("ExtractSingerPhotos", cache_file,
                         FileResult::Failure(pieces.read_error()));
  } else if (pieces.cut()) {
    NoteQuietFailure("ExtractSingerPhotos", CodePage::GbkToUtf8(cache_file) +
                                                ": shortened while read, its last piece left out");
  }
  return Extraction::kGoOn;
}

}  // namespace

// Candidates are the places where the marker's first two bytes (FF D8)
// stand, found 16 bytes at a time; each is then checked in full. 0xFF alone
// is common in picture data (every byte stuffing of the entropy-coded part),
// FF D8 almost never.
size_t FindPictureMarker(std::string_view data, size_t from) {
  if (from >= data.size()) return std::string_view::npos;
  const char* const begin = data.data();
  const char* const end = begin + data.size();
  const char* p = begin + from;
  auto is_marker = [&](const char* c) {
    return static_cast<size_t>(end - c) >= kPictureMarker.size() &&
           std::memcmp(c, kPictureMarker.data(), kPictureMarker.size()) == 0;
  };
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(kPictureMarker[0]);
  const __m128i second = _mm_set1_epi8(kPictureMarker[1]);
  while (end - p >= 17) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + __builtin_ctz(mask);
      if (is_marker(candidate)) return static_cast<size_t>(candidate - begin);
    }
    p += 16;
  }
#endif
  for (; static_cast<size_t>(end - p) >= kPictureMarker.size(); ++p)
    if (is_marker(p)) return static_cast<size_t>(p - begin);
  return std::string_view::npos;
}

std::vector<std::string_view> SplitAtMarker(std::string_view data) {
  std::vector<std::string_view> pieces;
  if (data.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = FindPictureMarker(data, start);
    if (at == std::string_view::npos) break;
    pieces.push_back(data.substr(start, at - start));
    start = at + kPictureMarker.size();
  }
  pieces.push_back(data.substr(start));
  return pieces;
}

void ExtractSingerPhotos(CollectContext& context) {
  WindowModel& main = context.main;
  main.SetText(mc::kPhotoStatus, PropertyId::Caption, "开始读取解析");
  const std::string cache_folder = context.app_data_dir + "/KuGou8/SingerImg";
  const std::string save_folder = main.GetText(mc::kSaveFolder, PropertyId::Content);
  if (CurrentTask::StopRequested()) return;
  // Without the save folder every picture goes unsaved, quietly.
  NoteQuietFileFailure("ExtractSingerPhotos", save_folder, CreateFolderTree(save_folder));
  const std::vector<std::string> files = CacheFiles(cache_folder);
  main.SetText(mc::kPhotoStatus, PropertyId::Caption,
               "开始读取解析，检测到相关图集：" + std::to_string(files.size()) + "个");

  for (size_t i = 0; i < files.size(); ++i) {
    main.SetText(mc::kPhotoStatus, PropertyId::Caption, "正在解析图集：" + std::to_string(i + 1));
    if (CurrentTask::StopRequested()) return;
    const std::string cache_file = cache_folder + "/" + files[i];
    if (ExtractFile(main, cache_file, save_folder + "/" + files[i]) == Extraction::kRunEnds) return;
    if (!CurrentTask::ProcessPending()) return;
    if (!CurrentTask::Sleep(1s)) return;
  }
  main.SetText(mc::kPhotoStatus, PropertyId::Caption, "解析完成，请查看是否成功");
  main.SetText(mc::kPhotoButton, PropertyId::Caption, "开始提取");
}

}  // namespace pixora
