#pragma once
// An owner-drawn button with a picture, a caption and its own font, showing
// the hand cursor.

#include <QAbstractButton>
#include <QPixmap>

#include "ui/ControlDesign.h"

namespace pixora {

class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  PictureButton(QPixmap picture, PictureLayout layout, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap picture_;
  PictureLayout layout_;
  bool hovered_ = false;
};

}  // namespace pixora
