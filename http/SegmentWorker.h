#pragma once
// The body of one worker thread of a segmented download: takes the next
// segment number, fetches that 1 MiB range and writes every chunk at its
// place in the file, reporting each one.

namespace pixora {

class DownloadTask;
class SegmentConnection;

// Byte positions of a segment: `last` is what the Range header asks for (the
// whole MiB), `stored_last` the last byte that belongs in the file.
struct SegmentBounds {
  long long first = 0;
  long long last = 0;
  long long stored_last = 0;

  // Segment `number` (from 1) of a file of `total` bytes.
  static SegmentBounds Of(int number, long long total);
  long long StoredLength() const { return stored_last - first + 1; }
};

class SegmentWorker {
 public:
  // Runs on the worker's own thread; `slot` is the worker slot it was
  // started in, `connection` that slot's connection.
  static void Run(DownloadTask& task, int slot, SegmentConnection& connection);
};

}  // namespace pixora
