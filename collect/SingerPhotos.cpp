#include "collect/SingerPhotos.h"

#include <string.h>

#include <chrono>
#include <string>

#include "app/CurrentTask.h"
#include "collect/MainControls.h"
#include "collect/PictureSaving.h"
#include "platform/FileSystem.h"
#include "text/TextMarkers.h"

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
  std::vector<std::string> files;
  for (std::string& name : FileSystem::ListDirectory(folder))
    if (IsCacheFile(name)) files.push_back(std::move(name));
  return files;
}

}  // namespace

std::vector<std::string_view> SplitAtMarker(std::string_view data) {
  std::vector<std::string_view> pieces;
  if (data.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const void* hit = ::memmem(data.data() + start, data.size() - start, kPictureMarker.data(),
                               kPictureMarker.size());
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - data.data());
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
  CreateFolderTree(save_folder);
  const std::vector<std::string> files = CacheFiles(cache_folder);
  main.SetText(mc::kPhotoStatus, PropertyId::Caption,
               "开始读取解析，检测到相关图集：" + std::to_string(files.size()) + "个");

  for (size_t i = 0; i < files.size(); ++i) {
    main.SetText(mc::kPhotoStatus, PropertyId::Caption, "正在解析图集：" + std::to_string(i + 1));
    if (CurrentTask::StopRequested()) return;
    const std::string data = FileSystem::ReadFile(cache_folder + "/" + files[i]).value_or("");
    const std::vector<std::string_view> pieces = SplitAtMarker(data);
    for (size_t m = kBigHead; m <= pieces.size(); ++m) {
      const std::string_view piece = pieces[m - 1];
      // Every piece after the first directly follows its marker in the file,
      // so marker + piece is one contiguous view.
      const std::string_view picture(piece.data() - kPictureMarker.size(),
                                     piece.size() + kPictureMarker.size());
      if (picture.size() < kShortestPicture) return;
      if (m < kFirstPortrait && !main.GetBool(mc::kBigHeadSwitch, PropertyId::Checked)) continue;
      if (CurrentTask::StopRequested()) return;
      SavePicture(
          ReplaceAll(save_folder + "/" + files[i] + "_" + std::to_string(m) + ".jpg", ".krs", ""),
          picture);
      ShowPreview(main, picture);
    }
    if (!CurrentTask::ProcessPending()) return;
    if (!CurrentTask::Pause(1s)) return;
  }
  main.SetText(mc::kPhotoStatus, PropertyId::Caption, "解析完成，请查看是否成功");
  main.SetText(mc::kPhotoButton, PropertyId::Caption, "开始提取");
}

}  // namespace pixora
