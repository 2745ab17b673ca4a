#include "ui/qt/PictureBoxWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/qt/PictureDecoder.h"

namespace pixora {

PictureBoxWidget::PictureBoxWidget(QWidget* parent) : QWidget(parent) {
  pool_.setMaxThreadCount(1);
}

PictureBoxWidget::~PictureBoxWidget() {
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
  }
  // A decode in flight posts to this widget: let it finish first.
  pool_.waitForDone();
}

void PictureBoxWidget::SetPicture(std::string bytes) {
  const quint64 generation = ++generation_;
  if (bytes.empty()) {
    {
      std::lock_guard lock(mutex_);
      pending_.reset();
    }
    Show(generation, QImage());
    return;
  }
  std::lock_guard lock(mutex_);
  pending_ = Pending{std::move(bytes), size(), generation};
  if (!decoding_) {
    decoding_ = true;
    pool_.start([this] { DecodePending(); });
  }
}

void PictureBoxWidget::DecodePending() {
  for (;;) {
    Pending job;
    {
      std::lock_guard lock(mutex_);
      if (!pending_) {
        decoding_ = false;
        return;
      }
      job = std::move(*pending_);
      pending_.reset();
    }
    QImage image = PictureDecoder::DecodeToFit(job.bytes, job.box);
    QMetaObject::invokeMethod(
        this,
        [this, generation = job.generation, image = std::move(image)]() mutable {
          Show(generation, std::move(image));
        },
        Qt::QueuedConnection);
  }
}

void PictureBoxWidget::Show(quint64 generation, QImage image) {
  if (generation != generation_.load()) return;  // a newer picture is on its way
  image_ = std::move(image);
  update();
  emit pictureShown();
}

void PictureBoxWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (image_.isNull()) return;
  QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
  QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

void PictureBoxWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  QWidget::mousePressEvent(event);
}

}  // namespace pixora
