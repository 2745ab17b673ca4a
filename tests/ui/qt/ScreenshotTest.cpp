// Renders both windows offscreen as the program shows them after start-up,
// saves them as PNG files for people to look at, and checks that the pictures
// show the windows: their size, painted controls, the preview picture, and
// the right tab page with the right texts.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cstdlib>

#include "app/Application.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/qt/ModelWindow.h"
#include "ui/qt/PictureBoxWidget.h"
#include "ui/qt/QtText.h"
#include "ui/qt/QtWindowSystem.h"
#include "ui/qt/StatusBarWidget.h"

namespace pixora {
namespace {

class NoShell : public SystemShell {
 public:
  bool OpenAddress(std::string_view) override { return false; }
  bool StartProgram(std::string_view) override { return false; }
  void EndProcess() override {}
};

// Declines the first-run disclaimer, as a user may.
class DecliningDialogs : public Dialogs {
 public:
  void Information(std::string_view, std::string_view) override {}
  DialogAnswer Confirm(std::string_view, std::string_view) override { return DialogAnswer::Cancel; }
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

// Saves what `window` shows and returns the picture read back from the file.
QImage Save(QWidget* window, const QString& name) {
  const QString path = QDir(ScreenshotDir()).filePath(name);
  const QPixmap shot = window->grab();
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
  QImage saved(path);
  EXPECT_EQ(saved.size(), window->size()) << name.toStdString();
  return saved;
}

// The number of colours in `area` of `shot`, counted up to `enough`.
int Colours(const QImage& shot, const QRect& area, int enough = 8) {
  QSet<QRgb> seen;
  const QRect inside = area.intersected(shot.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      seen.insert(shot.pixel(x, y));
      if (seen.size() >= enough) return enough;
    }
  return static_cast<int>(seen.size());
}

// Where a control lies in its window's picture.
QRect AreaOf(ModelWindow* window, const char* name) {
  QWidget* control = window->Control(name);
  EXPECT_NE(control, nullptr) << name;
  if (!control) return {};
  return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The control is shown in its window (on the current tab page, not hidden).
bool Showing(ModelWindow* window, const char* name) {
  QWidget* control = window->Control(name);
  return control && control->isVisibleTo(window);
}

QString TextOf(ModelWindow* window, const char* name) {
  QWidget* control = window->Control(name);
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return lines->toPlainText();
  return {};
}

// Controls that stand out from the window: drawn, not left blank.
void ExpectPainted(const QImage& shot, ModelWindow* window,
                   std::initializer_list<const char*> controls) {
  for (const char* name : controls)
    EXPECT_GE(Colours(shot, AreaOf(window, name)), 3) << ToQString(name).toStdString();
}

TEST(Screenshots, BothWindowsAfterStartUp) {
  ASSERT_TRUE(QDir().mkpath(ScreenshotDir()));
  WindowModel startup(StartupWindowDesign());
  WindowModel main(MainWindowDesign());
  QtWindowSystem windows;
  NoShell shell;
  DecliningDialogs dialogs;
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
                   .dialogs = dialogs,
                   .runner = runner,
                   .endpoints = endpoints,
                   .settings = settings,
                   .run_log = run_log,
                   .program_dir = "/opt/pixora",
                   .documents_dir = settings_folder.path() + "/"});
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

  // The keyword page after start-up, with the preview picture.
  EXPECT_EQ(TextOf(main_window, "按钮_关键词下载"), ToQString("开始下载"));
  EXPECT_EQ(TextOf(main_window, "标签_搜索显示"), ToQString("风景 第3张/共120张"));
  EXPECT_EQ(TextOf(main_window, "编辑框_搜索词"), ToQString("风景\n星空\n猫咪"));
  EXPECT_EQ(TextOf(main_window, "编辑框_目录"), ToQString("/opt/pixora/xiezhen"));
  for (const char* name : {"按钮_关键词下载", "编辑框_搜索词", "图片框1", "编辑框_目录", "按钮4"})
    EXPECT_TRUE(Showing(main_window, name)) << ToQString(name).toStdString();
  EXPECT_FALSE(Showing(main_window, "按钮_开始360"));  // on another page
  const QImage main_shot = Save(main_window, "main.png");
  EXPECT_GE(Colours(main_shot, main_shot.rect()), 8);
  ExpectPainted(main_shot, main_window,
                {"按钮_关键词下载", "按钮2", "编辑框_搜索词", "编辑框_目录", "按钮4", "选择夹1"});
  // The sample picture is shown in the middle of the preview box: a quarter
  // of the way down it is sky.
  const QRect preview = AreaOf(main_window, "图片框1");
  const int picture_height =
      qobject_cast<PictureBoxWidget*>(main_window->Control("图片框1"))->image().height();
  const QColor sky =
      main_shot.pixelColor(preview.center().x(), preview.center().y() - picture_height / 4);
  EXPECT_GT(sky.blue(), sky.red() + 40) << sky.name().toStdString();

  EXPECT_EQ(qobject_cast<StatusBarWidget*>(startup_window->Control("状态条1"))->PartText(0),
            ToQString("当前版本 3.8"));
  EXPECT_EQ(TextOf(startup_window, "关闭软件"), ToQString("关闭软件"));
  EXPECT_TRUE(Showing(startup_window, "图片框_logo图标"));
  EXPECT_FALSE(Showing(startup_window, "超级按钮_打开"));
  const QImage startup_shot = Save(startup_window, "startup.png");
  ExpectPainted(startup_shot, startup_window,
                {"帮助教程", "关闭软件", "图片框_logo图标", "透明标签_更新", "状态条1"});

  // Switching pages shows other controls, and the pictures differ where the
  // pages lie.
  startup.SetInt("选择夹1", PropertyId::CurrentPage, 2);
  EXPECT_TRUE(Showing(startup_window, "透明标签_使用说明"));
  EXPECT_FALSE(Showing(startup_window, "图片框_logo图标"));
  const QImage disclaimer_shot = Save(startup_window, "startup-disclaimer.png");
  const QRect startup_pages = AreaOf(startup_window, "选择夹1");
  EXPECT_NE(disclaimer_shot.copy(startup_pages), startup_shot.copy(startup_pages));
  ExpectPainted(disclaimer_shot, startup_window, {"透明标签_使用说明"});

  main.SetInt("选择夹1", PropertyId::CurrentPage, 1);
  EXPECT_TRUE(Showing(main_window, "按钮_开始360"));
  EXPECT_TRUE(Showing(main_window, "编辑框_360图片网址"));
  EXPECT_FALSE(Showing(main_window, "按钮_关键词下载"));
  const QImage albums_shot = Save(main_window, "main-albums.png");
  const QRect main_pages = AreaOf(main_window, "选择夹1");
  EXPECT_NE(albums_shot.copy(main_pages), main_shot.copy(main_pages));
  ExpectPainted(albums_shot, main_window, {"按钮_开始360", "编辑框_360图片网址"});
}

}  // namespace
}  // namespace pixora
