#include "ui/qt/QtViewSetup.h"

#include <QApplication>
#include <QFont>

// The resources live in a static library: nothing references them, so they
// are registered by hand.
static void InitialiseResources() {
  Q_INIT_RESOURCE(resources);
}

namespace pixora {

void QtViewSetup::Initialise() {
  InitialiseResources();
  const QString chinese = QStringLiteral("WenQuanYi Micro Hei");
  // The design's faces are Windows fonts; Linux draws them with a Chinese face.
  QFont::insertSubstitution(QString::fromUtf8(u8"微软雅黑"), chinese);
  QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), chinese);
  QFont::insertSubstitution(QString::fromUtf8(u8"宋体"), chinese);
  QFont font(chinese);
  font.setPixelSize(12);
  QApplication::setFont(font);
  QApplication::setQuitOnLastWindowClosed(false);  // closing ends the process itself
}

}  // namespace pixora
