#include "http/SegmentedDownloader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "http/DownloadController.h"
#include "http/DownloadProbe.h"
#include "http/DownloadSavePath.h"
#include "http/DownloadTask.h"
#include "http/DownloadTaskList.h"
#include "http/RequestUrl.h"
#include "platform/OffsetFile.h"
#include "task/CurrentTask.h"

namespace pixora {
namespace {

constexpr int kNotStarted = -1;

int Failed() {
  // A start that failed takes its place in the list all the same.
  DownloadTaskList::Append(nullptr);
  return kNotStarted;
}

bool ApplyAt(int index, DownloadControl control) {
  const std::shared_ptr<DownloadTask> task = DownloadTaskList::Find(index);
  return task && task->Apply(control);
}

void ApplyToAll(DownloadControl control) {
  DownloadTaskList::ForEach([control](DownloadTask& task) { (void)task.Apply(control); });
}

}  // namespace

int SegmentedDownloader::StartDownload(std::string_view url, std::string& save_path, int threads,
                                       DownloadCallback callback) {
  ++downloads_started_;
  try {
    // An empty save path would put the file at the root of the file system.
    if (save_path.empty()) return Failed();
    const std::chrono::seconds time_out = limits_.time_out;
    save_path = DownloadSavePath::Resolve(
        save_path, [url, time_out] { return DownloadProbe::FileName(url, time_out); });

    const std::optional<RequestUrl> address = RequestUrl::Prepare(url);
    if (!address) return Failed();
    const std::optional<long long> size = DownloadProbe::Size(url, time_out);
    if (!size) return Failed();
    OffsetFile file = OffsetFile::CreateEmpty(save_path);
    if (!file.is_open()) return Failed();
    // Without a length there is nothing to divide; the empty file stays.
    if (*size <= 0) return Failed();
    if (!file.Resize(static_cast<std::uint64_t>(*size))) return Failed();

    std::shared_ptr<DownloadTask> task(new DownloadTask(address->url, std::move(callback),
                                                        std::move(file), *size, threads, time_out));
    // The index is known before any thread can report with it.
    const int index = DownloadTaskList::Append(task);
    task->set_index(index);
    std::thread controller = CurrentTask::StartThread([task] { DownloadController::Run(task); });
    if (!controller.joinable()) return kNotStarted;  // its place is taken already
    controller.detach();
    return index;
  } catch (...) {
    return kNotStarted;  // out of memory
  }
}

bool SegmentedDownloader::Pause(int index) {
  return ApplyAt(index, DownloadControl::Pause);
}

bool SegmentedDownloader::Resume(int index) {
  return ApplyAt(index, DownloadControl::Resume);
}

bool SegmentedDownloader::Stop(int index) {
  return ApplyAt(index, DownloadControl::Stop);
}

void SegmentedDownloader::PauseAll() {
  ApplyToAll(DownloadControl::Pause);
}

void SegmentedDownloader::ResumeAll() {
  ApplyToAll(DownloadControl::Resume);
}

void SegmentedDownloader::StopAll() {
  ApplyToAll(DownloadControl::Stop);
}

bool SegmentedDownloader::IsRunning(int index) {
  const std::shared_ptr<DownloadTask> task = DownloadTaskList::Find(index);
  return task && !task->Ended();
}

}  // namespace pixora
