// The split of a singer-photo cache file into pictures. The pieces must lie
// in the input in order, each after the marker before it, so that the
// extraction may widen a piece back over its marker.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "collect/SingerPhotos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto pieces = pixora::SplitAtMarker(bytes);
  if (bytes.empty() != pieces.empty()) std::abort();
  const char* expected = bytes.data();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    if (i > 0) {
      const std::string_view marker(piece.data() - pixora::kPictureMarker.size(),
                                    pixora::kPictureMarker.size());
      if (marker.data() != expected || marker != pixora::kPictureMarker) std::abort();
      expected += marker.size();
    }
    if (piece.data() != expected) std::abort();
    if (piece.find(pixora::kPictureMarker) != std::string_view::npos) std::abort();
    expected += piece.size();
  }
  if (!pieces.empty() && expected != bytes.data() + bytes.size()) std::abort();
  return 0;
}
