#include "ui/qt/QtGuiPump.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtText.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

TEST(QtGuiPump, WaitKeepsEventsFlowingAndLastsAboutTheTime) {
  QtGuiPump pump;
  bool handled = false;
  QTimer::singleShot(0, [&] { handled = true; });
  const auto start = std::chrono::steady_clock::now();
  pump.WaitFor(100ms);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(handled);
  EXPECT_GE(elapsed, 100ms);
  EXPECT_LT(elapsed, 5s);  // generous: only a gross overrun is a fault

  handled = false;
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
  QEventLoop loop;
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (returned) loop.quit();
  });
  done.start(10);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(on_window_thread);
  EXPECT_EQ(shown_text, ToQString("下载完成"));
}

}  // namespace
}  // namespace pixora
