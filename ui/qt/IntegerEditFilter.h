#pragma once
// Gives a line edit the integer input rules: refuses typed characters other
// than digits and "-", and normalises the text when the edit loses the focus.

#include <QObject>
#include <functional>

namespace pixora {

class IntegerEditFilter : public QObject {
  Q_OBJECT
 public:
  // `normalised` is told the new text after a focus loss rewrote it.
  IntegerEditFilter(QObject* parent, std::function<void(const QString&)> normalised);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> normalised_;
};

}  // namespace pixora
