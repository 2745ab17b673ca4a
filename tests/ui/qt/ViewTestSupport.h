#pragma once
// Helpers of the window tests: typing into widgets, waiting for a signal or
// for a condition.

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace pixora::testing_view {

// Sends the key presses that typing `text` produces.
inline void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    const int key = ch.isDigit()    ? Qt::Key_0 + ch.digitValue()
                    : ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A')
                                    : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// Runs the event loop until `object` emits `signal`; false after a generous
// time-out.
template <typename Object, typename Signal>
bool WaitForSignal(Object* object, Signal signal, int timeout_ms = 10000) {
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(object, signal, &loop, [&loop] { loop.exit(0); });
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
  timeout.start(timeout_ms);
  return loop.exec() == 0;
}

// Runs the event loop until `condition` holds; false after a generous
// time-out. The condition is checked after every few milliseconds of events.
template <typename Condition>
bool WaitUntil(Condition condition, int timeout_ms = 10000) {
  if (condition()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.exit(0);
  });
  poll.start(2);
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
  timeout.start(timeout_ms);
  return loop.exec() == 0 || condition();
}

}  // namespace pixora::testing_view
