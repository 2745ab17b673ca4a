#pragma once
// The pieces of one singer-photo cache file (see SplitAtMarker), read front
// to back a bounded chunk at a time: memory stays near the size of the
// largest picture, and a file that the music player shortens meanwhile only
// ends the pieces early instead of crashing the reader.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/SequentialFile.h"

namespace pixora {

// Bytes asked of the file at a time.
inline constexpr std::size_t kCacheReadChunk = std::size_t{1} << 20;

class CachePieceReader {
 public:
  explicit CachePieceReader(SequentialFile file) : file_(std::move(file)) {}

  // Moves to the next piece; false when there is none. A piece is given only
  // once it is known to be whole: when the file ends before the size it had
  // when opened, or a read fails, the piece in progress is left out (cut()).
  // The views of the piece given before become invalid.
  [[nodiscard]] bool Next();

  // Number of the current piece, from 1.
  std::size_t number() const { return number_; }
  // The current piece and, from piece 2 on, the picture: the marker that
  // opens the piece followed by the piece (piece 1 has no marker).
  std::string_view piece() const { return piece_; }
  std::string_view picture() const { return picture_; }

  // Whether the pieces ended early: the file was shortened while it was
  // read, or a read failed.
  bool cut() const { return cut_; }
  // The errno of a failed read; 0 when none failed.
  int read_error() const { return read_error_; }

 private:
  SequentialFile file_;
  // What has been read and not yet dropped; `base_` is where the piece that
  // comes next starts (at its marker from piece 2 on).
  std::string buffer_;
  std::size_t base_ = 0;
  // Where the search for the next marker goes on: everything before it has
  // been looked at.
  std::size_t scan_ = 0;
  std::size_t number_ = 0;
  std::string_view piece_;
  std::string_view picture_;
  bool done_ = false;
  bool cut_ = false;
  int read_error_ = 0;
};

}  // namespace pixora
