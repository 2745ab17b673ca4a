#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <vector>

#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/qt/PictureBoxWidget.h"
#include "ui/qt/PictureDecoder.h"

namespace pixora {
namespace {

std::string Encode(int width, int height, const char* format, QColor colour = Qt::red) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// A 2 x 1 GIF (Qt reads GIF but does not write it).
std::string TinyGif() {
  static const unsigned char kGif[] = {
      'G',  'I', 'F',  '8',  '9', 'a',  2, 0, 1, 0, 0x80, 0, 0,  // header, 2-colour table
      0xFF, 0,   0,    0,    0,   0xFF,                          // red, blue
      0x2C, 0,   0,    0,    0,   2,    0, 1, 0, 0,              // image descriptor
      2,    2,   0x44, 0x01, 0,                                  // LZW data
      0x3B};
  return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

// A JPEG whose EXIF data says the camera was turned: shown turned back by a
// quarter, `width` x `height` become `height` x `width`.
std::string TurnedJpeg(int width, int height) {
  const std::string jpeg = Encode(width, height, "JPEG");
  static const unsigned char kExif[] = {
      0xFF, 0xE1, 0,   34,                           // APP1 and its length
      'E',  'x',  'i', 'f', 0, 0,                    // EXIF header
      'M',  'M',  0,   42,  0, 0, 0, 8,              // TIFF header, big-endian
      0,    1,                                       // one IFD entry:
      0x01, 0x12, 0,   3,   0, 0, 0, 1, 0, 6, 0, 0,  // orientation 6 (turned right)
      0,    0,    0,   0};                           // no further IFD
  // After the start-of-image marker.
  return jpeg.substr(0, 2) + std::string(reinterpret_cast<const char*>(kExif), sizeof kExif) +
         jpeg.substr(2);
}

TEST(PictureDecoder, DecodesEachFormatToFitTheBox) {
  struct Case {
    const char* name;
    std::string bytes;
    QSize box;
    QSize expected;
  };
  const Case cases[] = {
      {"wide PNG", Encode(400, 200, "PNG"), {100, 100}, {100, 50}},
      {"tall JPEG", Encode(300, 900, "JPEG"), {472, 352}, {117, 352}},
      {"large JPEG", Encode(3840, 2160, "JPEG"), {472, 352}, {472, 265}},
      {"GIF", TinyGif(), {40, 40}, {40, 20}},
      {"turned JPEG", TurnedJpeg(400, 200), {100, 100}, {50, 100}},
      {"turned JPEG, wide box", TurnedJpeg(400, 200), {100, 50}, {25, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = PictureDecoder::DecodeToFit(c.bytes, c.box);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.expected);
  }
  EXPECT_EQ(PictureDecoder::DecodeFull(Encode(400, 200, "PNG")).size(), QSize(400, 200));
}

TEST(PictureDecoder, BytesThatAreNoPictureGiveNothing) {
  const std::string png = Encode(50, 50, "PNG");
  for (const std::string& bytes :
       {std::string(), std::string("<html>not found</html>"), png.substr(0, 30)}) {
    EXPECT_TRUE(PictureDecoder::DecodeToFit(bytes, {100, 100}).isNull());
  }
}

TEST(PictureBoxWidget, TheNewestPictureWinsAndNonPicturesShowNothing) {
  PictureBoxWidget box;
  box.resize(200, 200);
  std::vector<QSize> shown;
  QObject::connect(&box, &PictureBoxWidget::pictureShown,
                   [&] { shown.push_back(box.image().size()); });
  // Each picture has its own proportions, so the shown size tells which one it is.
  box.SetPicture(Encode(800, 100, "JPEG"));
  box.SetPicture(Encode(100, 800, "PNG"));
  box.SetPicture(Encode(400, 200, "PNG", Qt::blue));
  ASSERT_TRUE(testing_view::WaitForSignal(&box, &PictureBoxWidget::pictureShown));
  EXPECT_EQ(shown, std::vector<QSize>{QSize(200, 100)});
  EXPECT_EQ(box.image().pixelColor(10, 10), QColor(Qt::blue));
  // Drawn in the middle of the box, the bands above and below left empty.
  const QImage drawn = box.grab().toImage();
  EXPECT_EQ(drawn.pixelColor(100, 100), QColor(Qt::blue));
  EXPECT_NE(drawn.pixelColor(100, 20), QColor(Qt::blue));
  EXPECT_NE(drawn.pixelColor(100, 180), QColor(Qt::blue));

  box.SetPicture("not a picture");
  ASSERT_TRUE(testing_view::WaitForSignal(&box, &PictureBoxWidget::pictureShown));
  EXPECT_TRUE(box.image().isNull());

  // Emptying shows nothing at once; a decode still under way is not shown.
  shown.clear();
  box.SetPicture(Encode(10, 10, "PNG"));
  box.SetPicture("");
  EXPECT_TRUE(box.image().isNull());
  box.SetPicture(Encode(100, 400, "PNG"));
  ASSERT_TRUE(testing_view::WaitForSignal(&box, &PictureBoxWidget::pictureShown));
  EXPECT_EQ(shown, (std::vector<QSize>{QSize(0, 0), QSize(50, 200)}));
}

// A 1x1 GIF that loops through a red and a blue frame, 20 ms each.
std::string TwoFrameGif() {
  const unsigned char bytes[] = {
      'G',  'I',  'F',  '8',  '9', 'a',  1,    0,   1,    0,    0x80, 0,    0,  // screen, 2 colours
      0xFF, 0,    0,    0,    0,   0xFF,                                        // red, blue
      0x21, 0xFF, 11,   'N',  'E', 'T',  'S',  'C', 'A',  'P',  'E',  '2',  '.',  '0', 3,   1, 0,
      0,    0,    0x21, 0xF9, 4,   0,    2,    0,   0,    0,    0x2C, 0,    0,    0,   0,   1, 0,
      1,    0,    0,    2,    2,   0x44, 0x01, 0,   0x21, 0xF9, 4,    0,    2,    0,   0,   0, 0x2C,
      0,    0,    0,    0,    1,   0,    1,    0,   0,    2,    2,    0x4C, 0x01, 0,   0x3B};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PictureDecoder, AnAnimationGivesEveryFrameWithItsTime) {
  const PictureFrames gif = PictureDecoder::DecodeFramesToFit(TwoFrameGif(), QSize(10, 10));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(gif.frames[1].pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(gif.delays_ms, (std::vector<int>{20, 20}));
  const PictureFrames still =
      PictureDecoder::DecodeFramesToFit(Encode(40, 20, "PNG"), QSize(10, 10));
  ASSERT_EQ(still.frames.size(), 1u);
  EXPECT_EQ(still.frames[0].size(), QSize(10, 5));
  EXPECT_TRUE(PictureDecoder::DecodeFramesToFit("no picture", QSize(10, 10)).frames.empty());
}

TEST(PictureBoxWidget, AnAnimatedPictureKeepsMoving) {
  PictureBoxWidget box;
  box.resize(20, 20);
  box.SetPicture(TwoFrameGif());
  ASSERT_TRUE(testing_view::WaitForSignal(&box, &PictureBoxWidget::pictureShown));
  EXPECT_EQ(box.frameCount(), 2);
  EXPECT_EQ(box.image().pixelColor(0, 0), QColor(Qt::red));
  ASSERT_TRUE(testing_view::WaitUntil([&] { return box.image().pixelColor(0, 0) == Qt::blue; }));
  ASSERT_TRUE(testing_view::WaitUntil([&] { return box.image().pixelColor(0, 0) == Qt::red; }));
  box.SetPicture(Encode(10, 10, "PNG"));
  ASSERT_TRUE(testing_view::WaitForSignal(&box, &PictureBoxWidget::pictureShown));
  EXPECT_EQ(box.frameCount(), 1);
}

}  // namespace
}  // namespace pixora
