/*
 * Shows message boxes through QMessageBox, moving the call to the application's thread when it
 * comes from another thread. Without an application object nothing is shown, and Confirm then
 * answers Cancel.
 */
#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "ui/qt/QtText.h"

namespace pixora {

namespace {

// Runs `show` on the window thread; a worker waits until it has run.
template <typename Show>
void OnWindowThread(Show show) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread())
    show();
  else
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

}  // namespace

void QtDialogs::Information(std::string_view text, std::string_view caption) {
  const QString qtext = ToQString(text);
  const QString qcaption = ToQString(caption);
  OnWindowThread([qtext, qcaption] {
    QMessageBox::information(QApplication::activeWindow(), qcaption, qtext);
  });
}

DialogAnswer QtDialogs::Confirm(std::string_view text, std::string_view caption) {
  const QString qtext = ToQString(text);
  const QString qcaption = ToQString(caption);
  DialogAnswer answer = DialogAnswer::Cancel;
  OnWindowThread([qtext, qcaption, &answer] {
    const auto button = QMessageBox::question(QApplication::activeWindow(), qcaption, qtext,
                                              QMessageBox::Ok | QMessageBox::Cancel);
    // Anything but Ok counts as Cancel.
    answer = button == QMessageBox::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
  });
  return answer;
}

}  // namespace pixora
