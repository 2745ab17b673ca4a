#pragma once
// A picture box: shows encoded picture bytes fitted to the box. Decoding runs
// off the window thread, one picture at a time; when pictures arrive faster
// than they can be decoded, only the newest is decoded and shown.

#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <optional>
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
  struct Pending {
    std::string bytes;
    QSize box;
    quint64 generation;
  };
  void DecodePending();
  void Show(quint64 generation, QImage image);

  QThreadPool pool_;
  std::mutex mutex_;
  std::optional<Pending> pending_;
  bool decoding_ = false;
  std::atomic<quint64> generation_{0};
  QImage image_;
};

}  // namespace pixora
