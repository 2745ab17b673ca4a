// Renders both windows offscreen as the program shows them after start-up
// and saves them as PNG files for people to look at.

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <cstdlib>

#include "app/Application.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/qt/PictureBoxWidget.h"
#include "ui/qt/ModelWindow.h"
#include "ui/qt/QtWindowSystem.h"

namespace pixora {
namespace {

class NoShell : public SystemShell {
 public:
  bool OpenAddress(std::string_view) override { return false; }
  bool StartProgram(std::string_view) override { return false; }
  void EndProcess() override {}
};

QString ScreenshotDir() {
  const char* env = std::getenv("PIXORA_SCREENSHOT_DIR");
  return QString::fromLocal8Bit(env && *env ? env : PIXORA_SCREENSHOT_DIR);
}

std::string SamplePicture() {
  QImage image(640, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 400);
  sky.setColorAt(0, QColor(90, 160, 240));
  sky.setColorAt(1, QColor(250, 210, 150));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(60, 120, 80));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(200, 520), 320, 220);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

void WaitForPicture(ModelWindow* window, const char* box_name) {
  auto* box = qobject_cast<PictureBoxWidget*>(window->Control(box_name));
  ASSERT_NE(box, nullptr);
  if (box->image().isNull()) {
    ASSERT_TRUE(testing_view::WaitForSignal(box, &PictureBoxWidget::pictureShown));
  }
}

void Save(QWidget* window, const QString& name) {
  const QString path = QDir(ScreenshotDir()).filePath(name);
  const QPixmap shot = window->grab();
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
  EXPECT_EQ(QImage(path).size(), window->size());
}

TEST(Screenshots, BothWindowsAfterStartUp) {
  ASSERT_TRUE(QDir().mkpath(ScreenshotDir()));
  WindowModel startup(StartupWindowDesign());
  WindowModel main(MainWindowDesign());
  QtWindowSystem windows;
  NoShell shell;
  TaskClock clock;
  TaskRunner runner(clock);
  Endpoints endpoints;
  TempFolder settings_folder;
  const ControlStateStore settings(settings_folder.path());
  SystemWallClock wall_clock;
  const RunLog run_log(settings_folder.path(), wall_clock);
  Application app({.startup_window = startup,
                   .main_window = main,
                   .windows = windows,
                   .shell = shell,
                   .runner = runner,
                   .endpoints = endpoints,
                   .settings = settings,
                   .run_log = run_log,
                   .program_dir = "/opt/pixora",
                   .documents_dir = ""});
  app.Start();
  app.RunStartupSequence();
  main.SetText("编辑框_搜索词", PropertyId::Content, "风景\r\n星空\r\n猫咪");
  main.SetText("标签_搜索显示", PropertyId::Caption, "风景 第3张/共120张");
  main.SetText("图片框1", PropertyId::Picture, SamplePicture());
  startup.Set("状态条1", {PropertyId::PartText, 0}, std::string("当前版本 3.8"));

  ModelWindow* main_window = windows.Find(main);
  ModelWindow* startup_window = windows.Find(startup);
  ASSERT_NE(main_window, nullptr);
  ASSERT_NE(startup_window, nullptr);
  EXPECT_EQ(main_window->windowTitle(), QStringLiteral("Pixora v3.8"));
  EXPECT_TRUE(main_window->isVisible());
  EXPECT_FALSE(startup_window->isVisible());
  WaitForPicture(main_window, "图片框1");
  WaitForPicture(startup_window, "图片框_logo图标");

  Save(main_window, "main.png");
  Save(startup_window, "startup.png");
  startup.SetInt("选择夹1", PropertyId::CurrentPage, 2);
  Save(startup_window, "startup-disclaimer.png");
  main.SetInt("选择夹1", PropertyId::CurrentPage, 1);
  Save(main_window, "main-albums.png");
}

}  // namespace
}  // namespace pixora
