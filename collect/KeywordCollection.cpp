#include "collect/KeywordCollection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "collect/PictureSaving.h"
#include "collect/SecondSource.h"
#include "http/HttpFetch.h"
#include "http/SimpleDownload.h"
#include "http/UrlEncode.h"
#include "task/CurrentTask.h"
#include "text/IntegerValue.h"
#include "text/JsonDocument.h"
#include "text/RegexObject.h"
#include "text/TextMarkers.h"
#include "ui/MainControls.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
namespace mc = main_controls;

// Every step of a match waits this long so the service is not hammered.
constexpr auto kStepPause = 20ms;
constexpr auto kPicturePause = 99ms;

std::string Fetch(const std::string& url) {
  HttpRequestOptions options;
  options.url = url;
  return HttpFetch(options).text;
}

}  // namespace

std::string TidySearchWords(std::string_view text) {
  if (text.starts_with("\r\n")) text.remove_prefix(2);
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  RegexObject regex;
  if (!regex.Search("(?:^\r|\n$)", text)) return std::string(text);
  return regex.ReplaceMatches("");
}

int CountLines(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string KeywordFolder(std::string_view save_folder, std::string_view word) {
  std::string folder(save_folder);
  if (!folder.ends_with('/')) folder += '/';
  folder += word;
  return folder;
}

void CollectByKeywords(CollectContext& context) {
  WindowModel& main = context.main;
  // Lives for the whole run; the second source parses into it word by word.
  JsonDocument document;

  main.SetText(mc::kSearchWords, PropertyId::Content,
               TidySearchWords(main.GetText(mc::kSearchWords, PropertyId::Content)));
  const std::string words_text = main.GetText(mc::kSearchWords, PropertyId::Content);
  if (CountLines(words_text) < 1) {
    if (!CurrentTask::StopRequested())
      context.dialogs.Information("请正确填写搜索词，一行一个", "信息：");
    return;
  }

  const std::string search = context.endpoints.wallpaper + "/index.php?c=WallPaper&a=search&start=";
  for (const std::string_view word_view : SplitText(words_text, "\r\n")) {
    const std::string word(word_view);
    const std::string query_word = UrlEncode(word, {.keep_marks = true, .as_utf8 = true});
    if (!CurrentTask::Sleep(kStepPause)) return;
    const std::string total_answer = Fetch(search + "0&count=1&kw=" + query_word);
    if (CurrentTask::StopRequested()) return;
    const int total = IntegerValue(TextBetween(total_answer, "total\":\"", "\""));
    if (total <= 0) continue;

    if (!CurrentTask::Sleep(kStepPause)) return;
    // Read anew for each word, so a change during a run applies from the next word.
    const std::string save_folder = main.GetText(mc::kSaveFolder, PropertyId::Content);
    const std::string folder = KeywordFolder(save_folder, word);
    // A save folder that does not exist yet (the default one on a first run,
    // or one just typed) is created; otherwise every picture of the run would
    // be fetched and silently thrown away.
    // Folders that cannot be made leave the pictures unsaved, quietly.
    NoteQuietFileFailure("CollectByKeywords", save_folder, CreateFolderTree(save_folder));
    const FileResult made = CreateFolder(folder);
    // The word's folder is usually there from an earlier run.
    if (made.error() != EEXIST) NoteQuietFileFailure("CollectByKeywords", folder, made);
    if (!CurrentTask::Sleep(kStepPause)) return;

    const std::string total_text = std::to_string(total);
    for (int j = 1; j <= total; ++j) {
      const std::string number = std::to_string(j);
      main.SetText(mc::kSearchStatus, PropertyId::Caption,
                   "采集：" + word + number + "/" + total_text);
      const std::string match_url = search + std::to_string(j - 1) + "&count=1&kw=" + query_word;
      if (!CurrentTask::Sleep(kStepPause)) return;
      const std::string match_answer = Fetch(match_url);
      if (!CurrentTask::Sleep(kStepPause)) return;

      std::string address = TextBetween(match_answer, "url\":\"", "\"");
      if (!CurrentTask::Sleep(kStepPause)) return;
      if (address.empty()) continue;
      address = ReplaceAll(address, "\\", "");
      if (!CurrentTask::Sleep(kStepPause)) return;

      const std::string data = SimpleDownload(address);
      if (CurrentTask::StopRequested()) return;
      ShowPreview(main, data);
      if (!CurrentTask::Sleep(kStepPause)) return;
      if (data.size() >= kSmallestKeptWallpaper) {
        // A picture that cannot be saved is passed over like one that did not arrive.
        const std::string file = folder + "/" + word + number + ".jpg";
        NoteQuietFileFailure("CollectByKeywords", file, SavePicture(file, data));
      }
      if (!CurrentTask::Sleep(kPicturePause)) return;
      if (!CurrentTask::ProcessPending()) return;
    }

    if (total <= 3) {
      CollectSecondSource(context, word, folder, document);
      if (CurrentTask::StopRequested()) return;
    }
  }
}

}  // namespace pixora
