/*
 * Coordinates one segmented download between a controller thread and its workers. The controller
 * loops NextSegment, starts a worker on the returned slot (or calls WorkerNotStarted) and then
 * WaitTaken, and at the end calls WaitAllEnded and ReportEnd. Each worker calls TakeSegment,
 * ChunkWritten after every chunk, Fail or StopForOwner when needed, and finally WorkerEnded. Every
 * state change goes through SetState, which wakes all waiters, and a stop of the starting task is
 * found only by polling, so waits that may last are bounded.
 */
#include "http/DownloadTask.h"

#include <algorithm>
#include <chrono>

#include "task/CurrentTask.h"

namespace pixora {
namespace {

// A stop of the starting task comes without a wake-up of our own, so a wait
// that nothing else ends (a paused task) looks for it this often.
constexpr std::chrono::milliseconds kOwnerStopCheck{50};

}  // namespace

// Example: a total of 2.5 MiB gives 3 pieces, so 8 threads become 3; a total of 0 gives 0 pieces,
// and the bound max(0, 1) keeps threads at 1.
DownloadTask::DownloadTask(std::string url, DownloadCallback callback, OffsetFile file,
                           long long total, int threads, std::chrono::seconds time_out)
    : url_(std::move(url)),
      callback_(std::move(callback)),
      file_(std::move(file)),
      total_(total),
      pieces_(PieceCount(total)),
      threads_(std::clamp(threads, 1, std::max(pieces_, 1))),
      time_out_(time_out),
      slot_busy_(static_cast<size_t>(threads_), false) {}

int DownloadTask::PieceCount(long long total) {
  // Rounds up: 1048577 bytes make 2 pieces, and a zero or negative total makes none.
  return total <= 0 ? 0 : static_cast<int>((total + kPieceSize - 1) / kPieceSize);
}

// Called with the lock held. A Failed task stays Failed, but the result is still true, so callers
// end either way.
bool DownloadTask::OwnerStopped() {
  if (!CurrentTask::StopRequested()) return false;
  const DownloadState state = state_;
  if (state == DownloadState::Run || state == DownloadState::Pause) SetState(DownloadState::Stop);
  return true;
}

void DownloadTask::SetState(DownloadState state) {
  state_ = state;
  changed_.notify_all();
}

std::optional<int> DownloadTask::NextSegment() {
  std::unique_lock lock(lock_);
  while (true) {
    if (OwnerStopped()) return std::nullopt;
    const DownloadState state = state_;
    if (state == DownloadState::Failed || state == DownloadState::Stop) return std::nullopt;
    // running_ grows only in TakeSegment, so a new worker counts toward the limit only once
    // WaitTaken has seen it take its number.
    if (state != DownloadState::Pause && running_ < threads_) break;
    changed_.wait_for(lock, kOwnerStopCheck);
  }
  const auto free_slot = std::find(slot_busy_.begin(), slot_busy_.end(), false);
  if (free_slot == slot_busy_.end()) return std::nullopt;  // cannot happen: running counts them
  *free_slot = true;
  // started_ is the number the new worker reads in TakeSegment, so the first segment is 1; taken_
  // is cleared so that WaitTaken holds the controller until that read happens, before the next
  // call raises started_ again.
  ++started_;
  taken_ = false;
  return static_cast<int>(free_slot - slot_busy_.begin());
}

void DownloadTask::WorkerNotStarted(int slot) {
  std::lock_guard lock(lock_);
  slot_busy_[static_cast<size_t>(slot)] = false;
  SetState(DownloadState::Failed);
}

void DownloadTask::WaitTaken() {
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return taken_; });
}

DownloadEnd DownloadTask::WaitAllEnded() {
  std::unique_lock lock(lock_);
  // Once ended_ is set under the lock, every later Apply returns false.
  changed_.wait(lock, [this] { return running_ == 0; });
  ended_ = true;
  DownloadEnd end{state_, downloaded_};
  // Every segment is in: a pause that came after the last chunk changes nothing.
  if (end.state == DownloadState::Pause) end.state = DownloadState::Run;
  return end;
}

int DownloadTask::TakeSegment() {
  std::lock_guard lock(lock_);
  ++running_;
  taken_ = true;
  changed_.notify_all();
  return started_;
}

ChunkVerdict DownloadTask::ChunkWritten(long long bytes) {
  std::unique_lock lock(lock_);
  downloaded_ += bytes;
  // The callback runs under the recursive lock, so it may call Apply on this task; an index of 0
  // means no index was set, and nothing is reported.
  if (index_ != 0 && callback_) callback_(index_, DownloadEvent::kProgress, total_, downloaded_);
  while (state_ == DownloadState::Pause && !OwnerStopped())
    changed_.wait_for(lock, kOwnerStopCheck);
  const DownloadState state = state_;
  return state == DownloadState::Failed || state == DownloadState::Stop ? ChunkVerdict::End
                                                                        : ChunkVerdict::GoOn;
}

bool DownloadTask::ShouldEnd() const {
  // Reads the atomic state without taking the lock.
  const DownloadState state = state_;
  return state == DownloadState::Failed || state == DownloadState::Stop ||
         CurrentTask::StopRequested();
}

void DownloadTask::Fail() {
  std::lock_guard lock(lock_);
  SetState(DownloadState::Failed);
}

void DownloadTask::StopForOwner() {
  std::lock_guard lock(lock_);
  OwnerStopped();
}

void DownloadTask::WorkerEnded(int slot) {
  std::lock_guard lock(lock_);
  --running_;
  slot_busy_[static_cast<size_t>(slot)] = false;
  changed_.notify_all();
}

bool DownloadTask::Apply(DownloadControl control) {
  std::lock_guard lock(lock_);
  if (ended_) return false;
  const DownloadState state = state_;
  switch (control) {
    case DownloadControl::Pause:
      if (state != DownloadState::Run) return false;
      SetState(DownloadState::Pause);
      return true;
    case DownloadControl::Stop:
      if (state != DownloadState::Run && state != DownloadState::Pause) return false;
      SetState(DownloadState::Stop);
      return true;
    case DownloadControl::Resume:
      if (state != DownloadState::Pause) return false;
      SetState(DownloadState::Run);
      return true;
  }
  return false;
}

bool DownloadTask::Ended() const {
  std::lock_guard lock(lock_);
  return ended_;
}

void DownloadTask::ReportEnd(const DownloadEnd& end) const {
  // A task that ended as stopped gets no final event; only Failed and Run ends are reported.
  if (index_ == 0 || !callback_) return;
  if (end.state == DownloadState::Failed)
    callback_(index_, DownloadEvent::kFailed, 0, 0);
  else if (end.state == DownloadState::Run)
    callback_(index_, DownloadEvent::kComplete, total_, end.downloaded);
}

}  // namespace pixora
