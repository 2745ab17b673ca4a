#include "collect/AlbumCollection.h"

#include <chrono>
#include <vector>

#include "collect/PictureSaving.h"
#include "http/HttpFetch.h"
#include "http/SimpleDownload.h"
#include "platform/FileSystem.h"
#include "task/CurrentTask.h"
#include "text/DateTimeText.h"
#include "text/IntegerValue.h"
#include "text/ScriptUnescape.h"
#include "text/TextMarkers.h"
#include "ui/MainControls.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
namespace mc = main_controls;

std::string Fetch(const std::string& url) {
  HttpRequestOptions options;
  options.url = url;
  return HttpFetch(options).text;
}

std::string Now(const CollectContext& context) {
  return DateTimeText(context.clock.Now());
}

}  // namespace

std::string AlbumFolderName(std::string_view text) {
  std::string name = SanitizeFileName(text);
  // The sanitizer leaves dots alone; on their own they would climb out of the
  // program folder or fold two levels into one.
  if (name == "." || name == "..") name.assign(name.size(), '_');
  return name;
}

void CollectAlbums(CollectContext& context) {
  WindowModel& main = context.main;
  const std::string addresses = main.GetText(mc::kAlbumAddresses, PropertyId::Content);
  for (const std::string_view address_view : SplitText(addresses, "\r\n")) {
    const std::string address(address_view);
    // The appended "end" makes the cut reach the end of the address.
    const std::string channel = TextBetween(address + "end", "?", "end");
    const int pages = IntegerValue(main.GetText(mc::kPageCount, PropertyId::Content));
    for (int p = 1; p <= pages; ++p) {
      const long long sn = static_cast<long long>(p) * 30;
      if (!CurrentTask::Sleep(200ms)) return;
      main.SetText(mc::kAlbumStatus, PropertyId::Caption,
                   "采集进度" + std::to_string(p) + "/" +
                       main.GetText(mc::kPageCount, PropertyId::Content) + "\r\n" + Now(context));
      if (!CurrentTask::Sleep(100ms)) return;
      CollectAlbumListPage(context, context.endpoints.image_search + "/zj?" + channel +
                                        "&sn=" + std::to_string(sn) + "&listtype=new&temp=1");
      if (!CurrentTask::Sleep(200ms)) return;
      if (!CurrentTask::ProcessPending()) return;
      if (!CurrentTask::Sleep(200ms)) return;
    }
    if (!CurrentTask::ProcessPending()) return;
    if (!CurrentTask::Sleep(5s)) return;
  }
}

void CollectAlbumListPage(CollectContext& context, const std::string& list_address) {
  if (CurrentTask::StopRequested()) return;
  std::string answer = Fetch(list_address);
  if (!CurrentTask::Sleep(800ms)) return;
  answer = ScriptUnescape(answer);
  if (!CurrentTask::Sleep(200ms)) return;
  // Cuts the head from {"end up to the word list, so the outer brace is gone
  // and every remaining brace pair is one album record.
  answer = RemoveMarkedSections(answer, "{\"end", "list");
  if (!CurrentTask::Sleep(200ms)) return;
  std::vector<std::string> records;
  ExtractAllBetween(answer, "{", "}", records, {.rule = CaseRule::Insensitive});
  const std::string channel = TextBetween(list_address, "zj?", "&sn=");
  if (!CurrentTask::Sleep(200ms)) return;

  const std::string record_count = std::to_string(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    std::string record = ScriptUnescape(records[i]);
    if (!CurrentTask::Sleep(200ms)) return;
    record = ReplaceAll(record, "\"", "+");
    const std::string id = TextBetween(record, "id+:+", "+");
    std::string title = TextBetween(record, "group_title+:+", "+");
    if (!CurrentTask::Sleep(200ms)) return;
    title = SanitizeFileName(title);
    if (!CurrentTask::Sleep(100ms)) return;
    const std::string tag = TextBetween(record, "tag+:+", "+");
    if (!CurrentTask::Sleep(200ms)) return;
    // The label shows the tag as the site sent it; only the path needs it cleaned.
    context.main.SetText(mc::kAlbumStatus, PropertyId::Caption,
                         "正在采集" + tag + std::to_string(i + 1) + "/" + record_count + title +
                             "\r\n" + Now(context));
    if (!CurrentTask::Sleep(200ms)) return;
    // Tag and title come from the network: neither may lead out of the program folder.
    const std::string folder =
        context.program_dir + "/" + AlbumFolderName(tag) + "/" + AlbumFolderName(title) + "/";
    // Without the folder the album's pictures go unsaved, quietly.
    NoteQuietFileFailure("CollectAlbumListPage", folder, CreateFolderTree(folder));
    if (!CurrentTask::Sleep(200ms)) return;
    DownloadAlbum(context, folder,
                  context.endpoints.image_search + "/zvj?" + channel + "&id=" + id);
    if (CurrentTask::StopRequested()) return;
  }
}

void DownloadAlbum(CollectContext& context, const std::string& folder,
                   const std::string& album_address) {
  if (CurrentTask::StopRequested()) return;
  const std::string answer = Fetch(album_address);
  if (!CurrentTask::Sleep(1000ms)) return;
  std::vector<std::string> addresses;
  ExtractAllBetween(answer, "downurl\":\"", "\"", addresses, {.rule = CaseRule::Insensitive});
  for (size_t n = 1; n <= addresses.size(); ++n) {
    const std::string file = folder + std::to_string(n) + ".jpg";
    // An empty file is what a failed download of an earlier run left: fetch
    // that position again.
    if (FileSystem::FileSize(file).value_or(0) > 0) continue;
    if (CurrentTask::StopRequested()) return;
    const std::string data = SimpleDownload(ReplaceAll(addresses[n - 1], "\\", ""));
    if (!CurrentTask::Sleep(100ms)) return;
    if (n == 1) ShowPreview(context.main, data);
    // Saved even when empty (a failed download), so that the next run fetches it again.
    NoteQuietFileFailure("DownloadAlbum", file, SavePicture(file, data));
    if (!CurrentTask::Sleep(500ms)) return;
    if (!CurrentTask::ProcessPending()) return;
  }
}

}  // namespace pixora
