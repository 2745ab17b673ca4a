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

}  // namespace
}  // namespace pixora
