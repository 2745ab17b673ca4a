#pragma once
// A picture box: shows encoded picture bytes fitted to the box. Decoding runs
// off the window thread, one picture at a time; when pictures arrive faster
// than they can be decoded, only the newest is decoded and shown.

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

namespace pixora {

class PictureBoxWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBoxWidget(QWidget* parent = nullptr);
  ~PictureBoxWidget() override;

  // Window thread. Empty bytes, or bytes that are not a picture, show nothing.
  void SetPicture(std::string bytes);
  const QImage& image() const { return image_; }

 signals:
  // A decoded picture (or nothing) is now on screen.
  void pictureShown();
  void pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class Decoder;
  void Show(quint64 generation, QImage image);

  std::unique_ptr<Decoder> decoder_;
  QImage image_;
};

}  // namespace pixora
