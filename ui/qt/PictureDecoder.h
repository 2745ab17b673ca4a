#pragma once
// Decodes the encoded picture bytes that picture boxes receive (JPEG, PNG,
// GIF and whatever else Qt's image readers know). Safe on any thread.

#include <QImage>
#include <QSize>
#include <string_view>
#include <vector>

namespace pixora {

// The frames of a picture, each with how long it stays; one frame for a
// still picture, none when the bytes are not a picture.
struct PictureFrames {
  std::vector<QImage> frames;
  std::vector<int> delays_ms;
};

class PictureDecoder {
 public:
  // Every frame of an animated picture (GIF and the like) fitted to `box`
  // as DecodeToFit does; a still picture gives one frame. Long animations
  // keep their first frames only (kMaxFrames).
  static PictureFrames DecodeFramesToFit(std::string_view bytes, QSize box);
  static constexpr int kMaxFrames = 300;

  // Decodes straight to the largest size that fits `box` with the picture's
  // proportions (the reader scales while decoding, so a large JPEG is never
  // held at full size). A null image when the bytes are not a picture.
  static QImage DecodeToFit(std::string_view bytes, QSize box);
  // Decodes at the picture's own size.
  static QImage DecodeFull(std::string_view bytes);
};

}  // namespace pixora
