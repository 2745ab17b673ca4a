/*
 * Lets the window thread keep handling events while it waits. One call handles what is pending;
 * the other runs nested event loops until a deadline passes.
 */
#include "ui/qt/QtGuiPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace pixora {

void QtGuiPump::ProcessPending() {
  QCoreApplication::processEvents();
}

void QtGuiPump::WaitFor(std::chrono::nanoseconds duration) {
  using namespace std::chrono;
  // A timer takes at most about 24 days; longer waits run in steps.
  constexpr milliseconds kLongestStep = hours(24);
  const auto deadline = steady_clock::now() + duration;
  for (;;) {
    // Rounding up keeps a sub-millisecond remainder from ending the wait early. A zero or negative
    // duration returns at once, and a wait over 24 hours loops, one timer per step.
    const auto left = ceil<milliseconds>(deadline - steady_clock::now());
    if (left <= milliseconds::zero()) return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(std::min(left, kLongestStep));
    loop.exec();
  }
}

}  // namespace pixora
