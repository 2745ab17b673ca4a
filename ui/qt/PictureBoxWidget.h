#pragma once
// A picture box: shows encoded picture bytes fitted to the box, animated when
// the picture is (GIF). Decoding runs off the window thread, one picture at a
// time; when pictures arrive faster than they can be decoded, only the newest
// is decoded and shown.

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "ui/qt/PictureDecoder.h"

namespace pixora {

class PictureBoxWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBoxWidget(QWidget* parent = nullptr);
  ~PictureBoxWidget() override;

  // Window thread. Empty bytes, or bytes that are not a picture, show nothing.
  void SetPicture(std::string bytes);
  // The frame on screen (the first one right after a picture arrives).
  const QImage& image() const { return image_; }
  // How many frames the picture on screen has (0: none).
  int frameCount() const;

 signals:
  // A decoded picture (or nothing) is now on screen.
  void pictureShown();
  void pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class Decoder;
  class Animation;
  void Show(quint64 generation, PictureFrames frames);
  void ShowFrame(const QImage& frame);

  std::unique_ptr<Decoder> decoder_;
  std::unique_ptr<Animation> animation_;
  QImage image_;
};

}  // namespace pixora
