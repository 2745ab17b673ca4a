#include "http/SegmentWorker.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "http/DownloadTask.h"
#include "http/SegmentConnection.h"
#include "task/CurrentTask.h"

namespace pixora {
namespace {

// Writes the chunks of one segment at their offsets and never past its end.
class SegmentSink final : public ChunkSink {
 public:
  SegmentSink(DownloadTask& task, const SegmentBounds& bounds) : task_(task), bounds_(bounds) {}

  bool Take(std::string_view chunk) override {
    // Runs inside libcurl's C callback: nothing may be thrown through it.
    try {
      return Write(chunk);
    } catch (...) {
      // Out of memory, or a progress callback that threw.
      broken_ = true;
      return false;
    }
  }

  bool GoOn() override { return !task_.ShouldEnd(); }

  bool Broken() const { return broken_; }
  bool Whole() const { return written_ == bounds_.StoredLength(); }

 private:
  bool Write(std::string_view chunk) {
    const long long room = bounds_.StoredLength() - written_;
    const bool overrun = static_cast<long long>(chunk.size()) > room;
    // A server that sends more than the segment holds: keep what belongs here.
    if (overrun) chunk = chunk.substr(0, static_cast<size_t>(std::max(room, 0LL)));
    if (!chunk.empty()) {
      if (!task_.file().WriteAt(static_cast<std::uint64_t>(bounds_.first + written_), chunk)) {
        broken_ = true;
        return false;
      }
      written_ += static_cast<long long>(chunk.size());
      if (task_.ChunkWritten(static_cast<long long>(chunk.size())) == ChunkVerdict::End)
        return false;
    }
    if (overrun) broken_ = true;
    return !overrun;
  }

  DownloadTask& task_;
  const SegmentBounds bounds_;
  long long written_ = 0;
  bool broken_ = false;
};

// Whatever happens, the worker leaves its slot last of all.
class SlotRelease {
 public:
  SlotRelease(DownloadTask& task, int slot) : task_(task), slot_(slot) {}
  ~SlotRelease() { task_.WorkerEnded(slot_); }
  SlotRelease(const SlotRelease&) = delete;
  SlotRelease& operator=(const SlotRelease&) = delete;

 private:
  DownloadTask& task_;
  int slot_;
};

}  // namespace

SegmentBounds SegmentBounds::Of(int number, long long total) {
  SegmentBounds bounds;
  bounds.first = DownloadTask::kPieceSize * (number - 1);
  bounds.last = DownloadTask::kPieceSize * number - 1;
  bounds.stored_last = std::min(bounds.last, total - 1);
  return bounds;
}

void SegmentWorker::Run(DownloadTask& task, int slot, SegmentConnection& connection) {
  const int number = task.TakeSegment();
  SlotRelease release(task, slot);
  try {
    const SegmentBounds bounds = SegmentBounds::Of(number, task.total());
    SegmentSink sink(task, bounds);
    switch (connection.Fetch(task.url(), bounds.first, bounds.last, sink)) {
      case SegmentFetch::Complete:
        // A short answer would leave a hole that passes for data.
        if (!sink.Whole()) task.Fail();
        break;
      case SegmentFetch::Ended:
        if (sink.Broken())
          task.Fail();
        else if (CurrentTask::StopRequested())
          task.StopForOwner();
        break;
      case SegmentFetch::Rejected:
      case SegmentFetch::Failed:
        task.Fail();
        break;
    }
  } catch (...) {
    task.Fail();  // out of memory
  }
}

}  // namespace pixora
