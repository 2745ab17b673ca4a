#include "ui/qt/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace pixora {
namespace {

QImage Decode(std::string_view bytes, const QSize* box) {
  if (bytes.empty()) return {};
  // The bytes outlive the reader: no copy.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return {};
  if (box && !box->isEmpty()) {
    QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
      reader.setScaledSize(size.scaled(*box, Qt::KeepAspectRatio));
  }
  QImage image = reader.read();
  if (!image.isNull() && box && !box->isEmpty() &&
      (image.width() > box->width() || image.height() > box->height()))
    image = image.scaled(*box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace

QImage PictureDecoder::DecodeToFit(std::string_view bytes, QSize box) {
  return Decode(bytes, &box);
}

QImage PictureDecoder::DecodeFull(std::string_view bytes) {
  return Decode(bytes, nullptr);
}

}  // namespace pixora
