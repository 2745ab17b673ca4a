// Decoding a 3840 x 2160 JPEG for the 472 x 352 preview box: decoding at the
// reduced size straight away against decoding it whole and scaling afterwards.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/qt/PictureDecoder.h"

namespace pixora::bench {
namespace {

// Target size shared by both benchmarks. A 3840 x 2160 picture fitted with kept aspect comes out
// about 472 x 265.
const QSize kBox(472, 352);

const std::string& UltraHdJpeg() {
  // Built once on first call, so the encoding cost never falls inside a timed loop.
  static const std::string bytes = [] {
    QImage image(3840, 2160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 3840, 2160);
    gradient.setColorAt(0, QColor(20, 60, 160));
    gradient.setColorAt(1, QColor(230, 180, 40));
    painter.fillRect(image.rect(), gradient);
    // Scattered coloured squares add detail beyond the gradient. The modulo bounds keep each
    // 40-pixel square inside the image: the largest x is 3799 + 40 = 3839.
    for (int i = 0; i < 400; ++i)
      painter.fillRect((i * 97) % 3800, (i * 61) % 2100, 40, 40,
                       QColor::fromHsv(i % 360, 200, 220));
    // The painter must be released before the image is saved.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return data.toStdString();
  }();
  return bytes;
}

void BM_PreviewScaledDecode(benchmark::State& state) {
  const std::string& jpeg = UltraHdJpeg();
  for (auto _ : state) {
    QImage image = PictureDecoder::DecodeToFit(jpeg, kBox);
    benchmark::DoNotOptimize(image);
    // Fails the run if the scaled decode returns anything larger than the box.
    if (image.width() > kBox.width() || image.height() > kBox.height())
      state.SkipWithError("picture does not fit the box");
  }
}
BENCHMARK(BM_PreviewScaledDecode)->Unit(benchmark::kMillisecond);

void BM_PreviewFullDecodeThenScale(benchmark::State& state) {
  const std::string& jpeg = UltraHdJpeg();
  for (auto _ : state) {
    // Smooth scaling after a full decode is the comparison point for DecodeToFit.
    QImage image = PictureDecoder::DecodeFull(jpeg).scaled(kBox, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_PreviewFullDecodeThenScale)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pixora::bench

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // image plug-ins need an application
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
