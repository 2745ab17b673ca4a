#pragma once
// One worker slot's connection to the server: fetches one byte range per
// call, each its own Range request, over a connection kept for the slot's
// next segment. Only an answer that is exactly the range asked for reaches
// the sink.

#include <chrono>
#include <memory>
#include <string_view>

namespace pixora {

class ChunkSink {
 public:
  virtual ~ChunkSink() = default;
  // Takes the next chunk of the range (at most kChunkBytes); false ends the
  // transfer.
  virtual bool Take(std::string_view chunk) = 0;
  // Asked again and again while the transfer runs; false ends it at once.
  virtual bool GoOn() = 0;
};

enum class SegmentFetch {
  Complete,  // the whole answer went to the sink
  Ended,     // the sink ended it
  Rejected,  // not a 206 answer starting at the first byte asked for
  Failed,    // no answer, or it broke off
};

class SegmentConnection {
 public:
  // No read from the network delivers more than this.
  static constexpr long kChunkBytes = 20480;

  // Connecting, and any stretch in which no byte arrives, may last `time_out`.
  explicit SegmentConnection(std::chrono::seconds time_out);
  ~SegmentConnection();
  SegmentConnection(const SegmentConnection&) = delete;
  SegmentConnection& operator=(const SegmentConnection&) = delete;

  // GET of `url` (in the form RequestUrl gives) for bytes first..last.
  [[nodiscard]] SegmentFetch Fetch(std::string_view url, long long first, long long last,
                                   ChunkSink& sink);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace pixora
