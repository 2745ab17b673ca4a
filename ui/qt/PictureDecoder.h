#pragma once
// Decodes the encoded picture bytes that picture boxes receive (JPEG, PNG,
// GIF and whatever else Qt's image readers know). Safe on any thread.

#include <QImage>
#include <QSize>
#include <string_view>

namespace pixora {

class PictureDecoder {
 public:
  // Decodes straight to the largest size that fits `box` with the picture's
  // proportions (the reader scales while decoding, so a large JPEG is never
  // held at full size). A null image when the bytes are not a picture.
  static QImage DecodeToFit(std::string_view bytes, QSize box);
  // Decodes at the picture's own size.
  static QImage DecodeFull(std::string_view bytes);
};

}  // namespace pixora
