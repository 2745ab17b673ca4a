#include "collect/CachePieceReader.h"

#include <algorithm>

#include "collect/SingerPhotos.h"

namespace pixora {

bool CachePieceReader::Next() {
  if (done_) return false;
  // Piece 1 starts with the file, every later one after its marker.
  const std::size_t marker = number_ == 0 ? 0 : kPictureMarker.size();
  for (;;) {
    const std::size_t at = FindPictureMarker(buffer_, std::max(scan_, base_ + marker));
    if (at != std::string_view::npos) {
      picture_ = std::string_view(buffer_).substr(base_, at - base_);
      piece_ = picture_.substr(marker);
      ++number_;
      base_ = at;
      scan_ = at + kPictureMarker.size();
      return true;
    }
    // A marker may stand across the end of what has been read: its start is
    // among the last 7 bytes, which are looked at again.
    if (buffer_.size() >= kPictureMarker.size())
      scan_ = std::max(scan_, buffer_.size() - (kPictureMarker.size() - 1));
    // Drop what was given before; moving the rest once per chunk keeps the
    // copying near one pass over the file.
    buffer_.erase(0, base_);
    scan_ -= std::min(scan_, base_);
    base_ = 0;
    picture_ = piece_ = {};

    const FileValue<std::size_t> got = file_.ReadMore(buffer_, kCacheReadChunk);
    if (!got || *got == 0) {
      done_ = true;
      if (!got) read_error_ = got.error();
      cut_ = !got || file_.shrunk();
      // An empty file has no pieces; otherwise what is left is the last piece.
      if (cut_ || file_.bytes_read() == 0) return false;
      picture_ = std::string_view(buffer_);
      piece_ = picture_.substr(marker);
      ++number_;
      return true;
    }
  }
}

}  // namespace pixora
