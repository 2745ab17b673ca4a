#include "collect/SecondSource.h"

#include <chrono>

#include "collect/PictureSaving.h"
#include "http/HttpObjectFetch.h"
#include "http/SimpleDownload.h"
#include "task/CurrentTask.h"
#include "text/CodePage.h"
#include "ui/MainControls.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
namespace mc = main_controls;

}  // namespace

void CollectSecondSource(CollectContext& context, const std::string& word,
                         const std::string& folder, JsonDocument& document) {
  if (CurrentTask::StopRequested()) return;
  ObjectRequestOptions options;
  // The service takes the word as raw text after a literal "%"; it is not
  // percent-encoded, and the huge count asks for every result on one page.
  options.url = context.endpoints.wallpaper2 + "/intf/search?content=%" + word +
                "&pageno=1&count=10000000000000";
  const ObjectRequestResult result = HttpObjectFetch(options);
  if (CurrentTask::StopRequested()) return;

  document.Parse(CodePage::Utf8ToGbk(result.body));
  const int count = document.MemberCount("//data.list");
  const std::string count_text = std::to_string(count);
  for (int k = 1; k <= count; ++k) {
    const std::string number = std::to_string(k);
    context.main.SetText(mc::kSearchStatus, PropertyId::Caption,
                         "模式二采集：" + word + number + "/" + count_text);
    // The address is used as the document gives it: no backslashes to strip.
    const std::string address = document.TextAt("//data.list[" + number + "].url");
    if (CurrentTask::StopRequested()) return;
    const std::string data = SimpleDownload(address);
    if (CurrentTask::StopRequested()) return;
    ShowPreview(context.main, data);
    if (!CurrentTask::Sleep(20ms)) return;
    if (data.size() >= kSmallestKeptWallpaper) {
      // A picture that cannot be saved is passed over like one that did not arrive.
      const std::string file = folder + "/" + word + "_" + number + ".jpg";
      NoteQuietFileFailure("CollectSecondSource", file, SavePicture(file, data));
    }
    if (!CurrentTask::Sleep(99ms)) return;
    if (!CurrentTask::ProcessPending()) return;
  }
  // The run ends here whether or not it was stopped.
  (void)CurrentTask::ProcessPending();
}

}  // namespace pixora
