#include "http/DownloadController.h"

#include <optional>
#include <thread>
#include <vector>

#include "http/DownloadTask.h"
#include "http/SegmentConnection.h"
#include "http/SegmentWorker.h"
#include "task/CurrentTask.h"

namespace pixora {

void DownloadController::Run(const std::shared_ptr<DownloadTask>& task) {
  const size_t slots = static_cast<size_t>(task->threads());
  // A worker slot keeps its thread until the next worker of the slot starts
  // (that thread has ended by then), and its connection for all of them.
  std::vector<std::thread> workers(slots);
  std::vector<std::unique_ptr<SegmentConnection>> connections(slots);
  try {
    for (int handed_out = 0; handed_out < task->pieces(); ++handed_out) {
      const std::optional<int> slot = task->NextSegment();
      if (!slot) break;
      const size_t i = static_cast<size_t>(*slot);
      if (workers[i].joinable()) workers[i].join();
      if (!connections[i]) connections[i] = std::make_unique<SegmentConnection>(task->time_out());
      // Started like the controller itself: a stop of the starting task reaches them.
      workers[i] =
          CurrentTask::StartThread([task, slot = *slot, connection = connections[i].get()] {
            SegmentWorker::Run(*task, slot, *connection);
          });
      if (!workers[i].joinable()) {
        task->WorkerNotStarted(*slot);
        break;
      }
      task->WaitTaken();
    }
  } catch (...) {
    // Out of memory: no further worker starts; those running finish.
    task->Fail();
  }
  const DownloadEnd end = task->WaitAllEnded();
  for (std::thread& worker : workers) {
    if (worker.joinable()) worker.join();
  }
  // Closed before the final report, so that the caller may use the file at once.
  task->file().Close();
  try {
    task->ReportEnd(end);
  } catch (...) {
    // A callback that throws must not take the process down with it.
  }
}

}  // namespace pixora
