#include "services/SelfUpdate.h"

#include <cstdio>

#include "http/JsonDocumentLoad.h"
#include "platform/FileResult.h"
#include "platform/FileSystem.h"
#include "platform/SequentialFile.h"
#include "services/DesktopShortcut.h"
#include "services/StartupControls.h"
#include "task/QuietFailure.h"
#include "task/Tasks.h"
#include "text/Digest.h"
#include "text/JsonDocument.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

using namespace startup_controls;

constexpr const char* kFailureText =
    "抱歉，自动更新失败，请到官网下载，下载后，把文件复制到当前目录";
// A file this small is an error page or a cut download, never a program.
constexpr std::uint64_t kSmallestProgram = 20;

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.13g", value);
  return text;
}

// Lower-case hex of the file's SHA-256; empty when it cannot be read whole.
std::string FileSha256(const std::string& gbk_path) {
  FileValue<SequentialFile> file = SequentialFile::Open(gbk_path);
  if (!file) return {};
  Digest digest(DigestKind::Sha256);
  std::string chunk;
  for (;;) {
    chunk.clear();
    const FileValue<std::size_t> read = file->ReadMore(chunk, 1 << 16);
    if (!read) return {};
    if (*read == 0) break;
    digest.Update(chunk);
  }
  return file->shrunk() ? std::string() : digest.HexResult();
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

SelfUpdate::SelfUpdate(const ServiceContext& context) : context_(context) {}

std::string SelfUpdate::new_program_path() const {
  std::lock_guard lock(mutex_);
  return new_program_path_;
}

std::string SelfUpdate::ProgressText(long long downloaded, long long total) {
  const double percentage = static_cast<double>(downloaded) / static_cast<double>(total) * 100;
  return "已下载：" + Number(static_cast<double>(downloaded) / 1024) + "kb/" +
         Number(static_cast<double>(total) / 1024) + "kb\r\n进度：" + Number(percentage) + "%";
}

bool SelfUpdate::IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void SelfUpdate::UpdateCheck(std::string_view update_base) {
  context_.run_log.WriteRunLog("启动升级程序检查");
  JsonDocument document;
  LoadJsonDocument(document,
                   std::string(update_base) + context_.identity.software_id + "/index.json");
  context_.run_log.WriteRunLog("升级文件获取到数据");
  const std::string version = document.TextAt("版本");
  const std::string notes = document.TextAt("更新说明");
  const std::string file_name = document.TextAt("文件名");
  const std::string address = document.TextAt("下载地址");
  const std::string sha256 = Lower(document.TextAt("sha256"));
  // Without a readable version file there is nothing to offer; an offer
  // here would appear on every start without a network.
  if (version.empty()) return;
  context_.run_log.WriteRunLog("提醒用户升级");
  if (context_.dialogs.Confirm("发现新版本：v" + version + "，更新内容：\r\n" + notes,
                               "发现新版本，是否更新") != DialogAnswer::Ok)
    return;

  // The main window usually stands in front by now: bring the start-up
  // window back so that the progress and the button can be seen.
  WindowModel& window = context_.startup_window;
  window.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
  if (!IsBareFileName(file_name)) {
    window.SetText(kUpdateLabel, PropertyId::Caption, kFailureText);
    return;
  }
  window.SetText(kUpdateLabel, PropertyId::Caption, "开始更新");
  std::string part_path;
  {
    std::lock_guard lock(mutex_);
    new_program_path_ = context_.program_dir + "/" + file_name;
    // The new program takes its name only when it is complete and checked.
    part_path_ = new_program_path_ + ".part";
    expected_sha256_ = sha256;
    file_name_ = file_name;
    part_path = part_path_;
  }
  const auto started = downloader_.StartDownload(
      address, part_path, 2, [this](int index, int event, long long total, long long downloaded) {
        UpdateProgress(index, event, total, downloaded);
      });
  if (started == -1) {
    window.SetText(kUpdateLabel, PropertyId::Caption, kFailureText);
    return;
  }
  window.SetText(kOpenNewButton, PropertyId::Caption, "打开：" + file_name);
}

void SelfUpdate::UpdateProgress(int, int event, long long total, long long downloaded) {
  WindowModel& window = context_.startup_window;
  if (event != DownloadEvent::kFailed)
    window.SetText(kUpdateLabel, PropertyId::Caption, ProgressText(downloaded, total));
  // The file is whole only when the downloader reports the end; a last chunk
  // at 100% is not yet the end.
  if (event == DownloadEvent::kComplete || event == DownloadEvent::kFailed) EndSteps(event);
}

void SelfUpdate::EndSteps(int event) {
  WindowModel& window = context_.startup_window;
  window.SetText(kUpdateLabel, PropertyId::Caption, "更新结束");
  (void)WaitResponsive(2, kSeconds);
  if (event != DownloadEvent::kComplete || !Finish()) {
    // What arrived cannot be used; it never took the program's name.
    std::string part_path;
    {
      std::lock_guard lock(mutex_);
      part_path = part_path_;
    }
    (void)FileSystem::RemoveFile(part_path);
    window.SetText(kUpdateLabel, PropertyId::Caption, kFailureText);
    return;
  }
  // A shortcut to the new program; nothing is shown either way.
  (void)CreateDesktopShortcut(context_.desktop_dir, context_.identity.product_name,
                              new_program_path());
  window.SetBool(kOpenNewButton, PropertyId::Visible, true);
}

bool SelfUpdate::Finish() {
  std::string part_path, final_path, expected;
  {
    std::lock_guard lock(mutex_);
    part_path = part_path_;
    final_path = new_program_path_;
    expected = expected_sha256_;
  }
  const bool usable = FileSystem::FileSize(part_path).value_or(0) >= kSmallestProgram &&
                      (expected.empty() || FileSha256(part_path) == expected);
  if (!usable) {
    NoteQuietFailure("SelfUpdate", "the downloaded program is too small or its digest differs");
    return false;
  }
  FileResult named = FileSystem::MakeExecutable(part_path);
  if (named) named = FileSystem::Rename(part_path, final_path);
  NoteQuietFileFailure("SelfUpdate", part_path, named);
  return static_cast<bool>(named);
}

void SelfUpdate::OnOpenClicked() {
  // Starting may fail; the window closes all the same, as the user asked.
  (void)context_.shell.StartProgram(new_program_path());
  (void)WaitResponsive(2, kSeconds);
  if (context_.close_startup_window) context_.close_startup_window();
}

}  // namespace pixora
