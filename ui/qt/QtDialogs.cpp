#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "ui/qt/QtText.h"

namespace pixora {

void QtDialogs::Information(std::string_view text, std::string_view caption) {
  const QString qtext = ToQString(text);
  const QString qcaption = ToQString(caption);
  auto show = [qtext, qcaption] {
    QMessageBox::information(QApplication::activeWindow(), qcaption, qtext);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread())
    show();
  else
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

}  // namespace pixora
