#pragma once
// The control block of one segmented download, shared by its controller
// thread and its worker threads. The fields that change while it runs
// (running workers, state, bytes written, the hand-over of segment numbers)
// change only under the task's lock, and every change that someone may wait
// for wakes the waiters.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "http/DownloadCallback.h"
#include "platform/OffsetFile.h"

namespace pixora {

enum class DownloadState { Failed = -1, Run = 0, Stop = 1, Pause = 2 };
enum class DownloadControl { Pause, Stop, Resume };

// Whether a worker goes on after a chunk.
enum class ChunkVerdict { GoOn, End };

// What the controller finds when its workers have all ended.
struct DownloadEnd {
  DownloadState state = DownloadState::Run;
  long long downloaded = 0;
};

class DownloadTask {
 public:
  static constexpr long long kPieceSize = 1 << 20;

  // `threads` is the most workers at once, at least 1 and at most the number
  // of pieces of `total` bytes; `time_out` limits each worker's silence.
  DownloadTask(std::string url, DownloadCallback callback, OffsetFile file, long long total,
               int threads, std::chrono::seconds time_out);
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // Number of 1 MiB segments of `total` bytes.
  static int PieceCount(long long total);

  // Set once before any thread of the task starts.
  void set_index(int index) { index_ = index; }
  int index() const { return index_; }
  const std::string& url() const { return url_; }
  long long total() const { return total_; }
  int pieces() const { return pieces_; }
  int threads() const { return threads_; }
  std::chrono::seconds time_out() const { return time_out_; }
  OffsetFile& file() { return file_; }

  // Controller: waits until another worker may start (fewer than `threads`
  // run and the task is not paused), then hands out the next segment number
  // and returns the worker slot it goes to. nullopt when the task has been
  // stopped or has failed, or when the starting task was asked to stop.
  std::optional<int> NextSegment();
  // Controller: the worker for the segment just handed out could not start.
  void WorkerNotStarted(int slot);
  // Controller: waits until the newest worker has taken its segment number.
  void WaitTaken();
  // Controller: waits until no worker runs, then marks the task ended, so
  // that control operations leave it alone from here on.
  DownloadEnd WaitAllEnded();

  // Worker, first thing: counts itself running and takes its segment number.
  int TakeSegment();
  // Worker: adds a written chunk, reports it and, while the task is paused,
  // holds the worker here.
  ChunkVerdict ChunkWritten(long long bytes);
  // Worker, at any time: whether the transfer should end at once (the task
  // was stopped or failed, or the starting task was asked to stop).
  bool ShouldEnd() const;
  // Worker: its segment failed.
  void Fail();
  // Worker: the starting task was asked to stop; the task ends as stopped.
  void StopForOwner();
  // Worker, last thing: frees its slot.
  void WorkerEnded(int slot);

  // Applies a control operation to a task that has not ended; false when it
  // had ended or the state does not allow the change.
  bool Apply(DownloadControl control);
  bool Ended() const;

  // The final callback, from the controller, without the lock.
  void ReportEnd(const DownloadEnd& end) const;

 private:
  bool OwnerStopped();
  void SetState(DownloadState state);

  const std::string url_;
  const DownloadCallback callback_;
  OffsetFile file_;
  const long long total_;
  const int pieces_;
  const int threads_;
  const std::chrono::seconds time_out_;
  int index_ = 0;

  // Recursive like the lock it stands for: the progress callback runs under
  // it and may call the control operations.
  mutable std::recursive_mutex lock_;
  std::condition_variable_any changed_;
  int running_ = 0;
  // Also read without the lock by transfers deciding whether to end at once.
  std::atomic<DownloadState> state_{DownloadState::Run};
  int started_ = 0;
  long long downloaded_ = 0;
  bool taken_ = false;
  bool ended_ = false;
  std::vector<bool> slot_busy_;
};

}  // namespace pixora
