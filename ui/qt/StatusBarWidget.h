#pragma once
// A status bar along the bottom of a window, divided into parts that each
// show one text.

#include <QFrame>
#include <vector>

class QLabel;

namespace pixora {

class StatusBarWidget : public QFrame {
  Q_OBJECT
 public:
  // Part widths in pixels; -1 takes the rest of the bar.
  explicit StatusBarWidget(const std::vector<int>& part_widths, QWidget* parent = nullptr);
  void SetPartText(int index, const QString& text);
  QString PartText(int index) const;

 private:
  std::vector<QLabel*> parts_;
};

}  // namespace pixora
