/*
 * Decodes picture bytes with Qt's image readers, reading the caller's memory in place. A picture
 * can be fitted to a box, kept at full size, or read frame by frame. The reader is asked to scale
 * before decoding, and Fitted shrinks whatever comes back larger than the box.
 */
#include "ui/qt/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace pixora {
namespace {

// A reader over bytes that outlive it (no copy).
class BytesReader {
 public:
  // fromRawData copies nothing, so the bytes must outlive this object. Members are built in
  // declaration order, each before the one that reads it.
  explicit BytesReader(std::string_view bytes)
      : data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))),
        buffer_(&data_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setAutoTransform(true);
  }
  QImageReader& reader() { return reader_; }

 private:
  QByteArray data_;
  QBuffer buffer_;
  QImageReader reader_;
};

void ScaleWhileDecoding(QImageReader& reader, const QSize* box) {
  if (!box || box->isEmpty()) return;
  // When the reader cannot tell the size before decoding, no scaled size is asked for. Example: a
  // 4000x3000 picture in a 400x400 box is read at 400x300.
  QSize size = reader.size();
  if (size.isValid() && !size.isEmpty())
    reader.setScaledSize(size.scaled(*box, Qt::KeepAspectRatio));
}

// Readers that cannot scale while decoding give the full size: fit it after.
QImage Fitted(QImage image, const QSize* box) {
  if (!image.isNull() && box && !box->isEmpty() &&
      (image.width() > box->width() || image.height() > box->height()))
    image = image.scaled(*box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

QImage Decode(std::string_view bytes, const QSize* box) {
  if (bytes.empty()) return {};
  BytesReader source(bytes);
  QImageReader& reader = source.reader();
  if (!reader.canRead()) return {};
  ScaleWhileDecoding(reader, box);
  return Fitted(reader.read(), box);
}

}  // namespace

QImage PictureDecoder::DecodeToFit(std::string_view bytes, QSize box) {
  return Decode(bytes, &box);
}

PictureFrames PictureDecoder::DecodeFramesToFit(std::string_view bytes, QSize box) {
  PictureFrames result;
  if (bytes.empty()) return result;
  BytesReader source(bytes);
  QImageReader& reader = source.reader();
  if (!reader.canRead()) return result;
  ScaleWhileDecoding(reader, &box);
  // The loop stops at kMaxFrames, at the first frame that fails, or after one frame of a still
  // picture. Each frame pushes exactly one delay.
  while (static_cast<int>(result.frames.size()) < kMaxFrames) {
    QImage frame = reader.read();
    if (frame.isNull()) break;
    result.frames.push_back(Fitted(std::move(frame), &box));
    // Viewers show frames that claim no time (or almost none) for 100 ms.
    const int delay = reader.nextImageDelay();
    result.delays_ms.push_back(delay > 10 ? delay : 100);
    if (!reader.supportsAnimation() || !reader.canRead()) break;
  }
  return result;
}

QImage PictureDecoder::DecodeFull(std::string_view bytes) {
  return Decode(bytes, nullptr);
}

}  // namespace pixora
