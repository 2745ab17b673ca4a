#include "ui/qt/PictureBoxWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <optional>

namespace pixora {

// Decodes on a thread of its own the newest picture it was given and hands
// the result to the box on the window thread, tagged with its generation.
class PictureBoxWidget::Decoder {
 public:
  explicit Decoder(PictureBoxWidget* box) : box_(box) { pool_.setMaxThreadCount(1); }

  // A decode in flight posts to the box: it finishes before the box goes.
  ~Decoder() {
    Drop();
    pool_.waitForDone();
  }

  // Every new picture (or emptying) gets the next generation: only the
  // newest is shown.
  quint64 Next() { return ++generation_; }
  bool IsNewest(quint64 generation) const { return generation == generation_.load(); }

  void Drop() {
    std::lock_guard lock(mutex_);
    pending_.reset();
  }

  void Decode(std::string bytes, QSize box, quint64 generation) {
    std::lock_guard lock(mutex_);
    pending_ = Pending{std::move(bytes), box, generation};
    if (!decoding_) {
      decoding_ = true;
      pool_.start([this] { DecodePending(); });
    }
  }

 private:
  struct Pending {
    std::string bytes;
    QSize box;
    quint64 generation;
  };

  void DecodePending() {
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
      PictureFrames frames = PictureDecoder::DecodeFramesToFit(job.bytes, job.box);
      QMetaObject::invokeMethod(
          box_,
          [box = box_, generation = job.generation, frames = std::move(frames)]() mutable {
            box->Show(generation, std::move(frames));
          },
          Qt::QueuedConnection);
    }
  }

  PictureBoxWidget* box_;
  QThreadPool pool_;
  std::mutex mutex_;
  std::optional<Pending> pending_;
  bool decoding_ = false;
  std::atomic<quint64> generation_{0};
};

// Steps through the frames of an animated picture on the window thread.
class PictureBoxWidget::Animation {
 public:
  explicit Animation(PictureBoxWidget* box) : box_(box) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, box, [this] { Next(); });
  }

  void Play(PictureFrames frames) {
    timer_.stop();
    frames_ = std::move(frames);
    current_ = 0;
    box_->ShowFrame(frames_.frames.empty() ? QImage() : frames_.frames.front());
    if (frames_.frames.size() > 1) timer_.start(frames_.delays_ms.front());
  }
  int count() const { return static_cast<int>(frames_.frames.size()); }

 private:
  void Next() {
    current_ = (current_ + 1) % frames_.frames.size();
    box_->ShowFrame(frames_.frames[current_]);
    timer_.start(frames_.delays_ms[current_]);
  }

  PictureBoxWidget* box_;
  QTimer timer_;
  PictureFrames frames_;
  size_t current_ = 0;
};

PictureBoxWidget::PictureBoxWidget(QWidget* parent)
    : QWidget(parent),
      decoder_(std::make_unique<Decoder>(this)),
      animation_(std::make_unique<Animation>(this)) {}

PictureBoxWidget::~PictureBoxWidget() = default;

int PictureBoxWidget::frameCount() const {
  return animation_->count();
}

void PictureBoxWidget::SetPicture(std::string bytes) {
  const quint64 generation = decoder_->Next();
  if (bytes.empty()) {
    decoder_->Drop();
    Show(generation, PictureFrames());
    return;
  }
  decoder_->Decode(std::move(bytes), size(), generation);
}

void PictureBoxWidget::Show(quint64 generation, PictureFrames frames) {
  if (!decoder_->IsNewest(generation)) return;  // a newer picture is on its way
  animation_->Play(std::move(frames));
  emit pictureShown();
}

void PictureBoxWidget::ShowFrame(const QImage& frame) {
  image_ = frame;
  update();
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
