/*
 * Paints a button by hand: a rounded background coloured by pressed, hovered or focused state,
 * then the picture and caption placed by the layout. Enter and leave events keep the hover flag
 * and request a repaint, so paintEvent only reads state.
 */
#include "ui/qt/PictureButton.h"

#include <QPainter>

namespace pixora {
namespace {

constexpr int kGap = 4;

}  // namespace

PictureButton::PictureButton(QPixmap picture, PictureLayout layout, QWidget* parent)
    : QAbstractButton(parent), picture_(std::move(picture)), layout_(layout) {
  setCursor(Qt::PointingHandCursor);
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // One pixel less on the right and bottom keeps the one-pixel outline inside the widget.
  const QRect area = rect().adjusted(0, 0, -1, -1);
  // Pressed beats hover or focus; at rest, only a button without a picture draws a background.
  if (isDown()) {
    painter.setPen(QColor(160, 180, 210));
    painter.setBrush(QColor(214, 228, 246));
    painter.drawRoundedRect(area, 4, 4);
  } else if (hovered_ || hasFocus()) {
    painter.setPen(QColor(190, 205, 225));
    painter.setBrush(QColor(234, 242, 252));
    painter.drawRoundedRect(area, 4, 4);
  } else if (layout_ == PictureLayout::None) {
    painter.setPen(QColor(200, 200, 200));
    painter.setBrush(QColor(246, 246, 246));
    painter.drawRoundedRect(area, 4, 4);
  }

  painter.setFont(font());
  painter.setPen(isEnabled() ? QColor(48, 48, 48) : QColor(150, 150, 150));
  const QFontMetrics metrics(font());
  const int text_height = metrics.height();
  const bool has_picture = !picture_.isNull() && layout_ != PictureLayout::None;

  if (has_picture && layout_ == PictureLayout::AboveCaption) {
    // The picture is square, as large as both the width and the room above the caption allow, and
    // never negative. An 80x100 button with a 16-pixel line height gets a 72x72 picture at (4,4)
    // and the caption from y = 79.
    const int side = std::max(0, std::min(width() - 2 * kGap, height() - text_height - 3 * kGap));
    const QRect picture_rect((width() - side) / 2, kGap, side, side);
    painter.drawPixmap(picture_rect, picture_);
    painter.drawText(QRect(0, picture_rect.bottom() + kGap, width(), text_height),
                     Qt::AlignHCenter | Qt::AlignTop, text());
  } else if (has_picture) {  // picture left of the caption, both centred as a pair
    const int side = std::max(0, height() - 2 * kGap);
    const int text_width = metrics.horizontalAdvance(text());
    // A 200x32 button with a 60-pixel caption gets side 24 and left (200-24-4-60)/2 = 56, so the
    // caption starts at x = 84. A caption too wide for centring keeps left at kGap.
    const int left = std::max(kGap, (width() - side - kGap - text_width) / 2);
    painter.drawPixmap(QRect(left, (height() - side) / 2, side, side), picture_);
    painter.drawText(QRect(left + side + kGap, 0, width() - left - side - kGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
  } else {
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
}

}  // namespace pixora
