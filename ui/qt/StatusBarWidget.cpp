/*
 * Lays the parts out left to right as sunken plain-text labels kept in parts_, which the text
 * accessors index.
 */
#include "ui/qt/StatusBarWidget.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pixora {

StatusBarWidget::StatusBarWidget(const std::vector<int>& part_widths, QWidget* parent)
    : QFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 1, 0, 0);
  layout->setSpacing(2);
  for (int width : part_widths) {
    auto* part = new QLabel(this);
    part->setTextFormat(Qt::PlainText);
    part->setFrameShape(QFrame::Panel);
    part->setFrameShadow(QFrame::Sunken);
    part->setIndent(3);
    // A width of 0 or more is fixed. A negative width stretches and ignores its text's width, so
    // its text never pushes the bar wider.
    if (width >= 0) {
      part->setFixedWidth(width);
      layout->addWidget(part);
    } else {
      part->setMinimumWidth(0);
      part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      layout->addWidget(part, 1);
    }
    parts_.push_back(part);
  }
  // When no last part stretches, the trailing stretch keeps fixed parts packed at the left: {100,
  // 80} leaves free space on the right, while {100, -1} does not.
  if (part_widths.empty() || part_widths.back() >= 0) layout->addStretch(1);
}

void StatusBarWidget::SetPartText(int index, const QString& text) {
  if (index >= 0 && index < static_cast<int>(parts_.size())) parts_[index]->setText(text);
}

QString StatusBarWidget::PartText(int index) const {
  return index >= 0 && index < static_cast<int>(parts_.size()) ? parts_[index]->text() : QString();
}

}  // namespace pixora
