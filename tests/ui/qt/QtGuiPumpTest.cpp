#include "ui/qt/QtGuiPump.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtText.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

TEST(QtGuiPump, WaitKeepsEventsFlowingUntilItsTimeIsUp) {
  QtGuiPump pump;
  // Nothing but the wait handles events here. The second timer falls due
  // halfway, before the wait's own end: it is handled only if the wait keeps
  // the loop running, not just at its start.
  bool at_once = false;
  bool halfway = false;
  QTimer::singleShot(0, [&] { at_once = true; });
  QTimer::singleShot(50, [&] { halfway = true; });
  const auto start = std::chrono::steady_clock::now();
  pump.WaitFor(100ms);
  EXPECT_TRUE(at_once);
  EXPECT_TRUE(halfway);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);

  bool handled = false;
  QMetaObject::invokeMethod(
      qApp, [&] { handled = true; }, Qt::QueuedConnection);
  pump.ProcessPending();
  EXPECT_TRUE(handled);
}

TEST(QtDialogs, ABoxAskedForByAWorkerIsShownOnTheWindowThreadWhileTheWorkerWaits) {
  QtDialogs dialogs;
  std::atomic<bool> returned{false};
  QString shown_text;
  bool on_window_thread = false;
  // Answers the box as soon as it is up.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown_text = box->text();
      on_window_thread = box->thread() == qApp->thread();
      EXPECT_FALSE(returned);
      box->accept();
    }
  });
  answer.start(10);
  std::thread worker([&] {
    dialogs.Information("下载完成", "提示");
    returned = true;
  });
  EXPECT_TRUE(testing_view::WaitUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(on_window_thread);
  EXPECT_EQ(shown_text, ToQString("下载完成"));
}

}  // namespace
}  // namespace pixora
