#pragma once
// Singer photo extraction: the music player's ".krs" cache files hold JPEG
// pictures one after another; each picture is written out as its own file.

#include <cstddef>
#include <string_view>
#include <vector>

#include "collect/CollectContext.h"

namespace pixora {

// The task behind the extraction button.
void ExtractSingerPhotos(CollectContext& context);

// The 8 bytes that open every picture of a cache file (JPEG start of image,
// APP0 of length 16, "JF").
inline constexpr std::string_view kPictureMarker{"\xFF\xD8\xFF\xE0\x00\x10\x4A\x46", 8};

// Position of the first marker at or after `from`, or npos.
std::size_t FindPictureMarker(std::string_view data, std::size_t from);

// Splits at every marker. Piece 1 is what comes before the first marker;
// piece k >= 2 is what follows marker k-1 up to the next marker or the end.
// An empty input gives no pieces. Views point into `data`.
std::vector<std::string_view> SplitAtMarker(std::string_view data);

}  // namespace pixora
