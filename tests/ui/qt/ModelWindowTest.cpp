#include "ui/qt/ModelWindow.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <thread>

#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatusBarWidget.h"

namespace pixora {
namespace {

using testing_view::Type;

template <typename W>
W* Widget(ModelWindow& window, const char* name) {
  auto* widget = qobject_cast<W*>(window.Control(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

TEST(ModelWindow, BuildsEveryControlWithItsDesignGeometry) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  EXPECT_EQ(window.size(), QSize(840, 494));  // 846 x 522 with the frame
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.pos(), QPoint(50, 50));
  for (const ControlDesign& c : model.design().controls)
    EXPECT_NE(window.Control(c.name), nullptr) << c.name;
  EXPECT_EQ(Widget<QPushButton>(window, "按钮4")->geometry(), QRect(504, 432, 96, 40));
  EXPECT_EQ(Widget<QPushButton>(window, "按钮_关键词下载")->text(), ToQString("开始下载"));
  EXPECT_EQ(Widget<QLineEdit>(window, "编辑框_关键词个数")->alignment() & Qt::AlignHCenter,
            Qt::AlignHCenter);
  auto* tabs = Widget<QTabWidget>(window, "选择夹1");
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), ToQString("酷狗写真提取"));
  // Page 2 holds the extraction controls.
  EXPECT_TRUE(tabs->widget(2)->isAncestorOf(window.Control("按钮_开始提取")));
  EXPECT_EQ(window.Control("编辑框_采集页数")->parentWidget(), window.Control("分组框3"));
  EXPECT_EQ(Widget<QLabel>(window, "标签3")->font().pixelSize(), 14);
  EXPECT_EQ(window.Control("标签1")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(window.Control("编辑框_目录")->focusPolicy(), Qt::StrongFocus);

  WindowModel startup_model(StartupWindowDesign());
  ModelWindow startup(startup_model);
  EXPECT_EQ(startup.size(), QSize(910, 672));
  EXPECT_LT(startup.minimumWidth(), startup.maximumWidth());  // resizable
  EXPECT_EQ(startup.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_FALSE(startup.Control("超级按钮_打开")->isVisibleTo(&startup));
  EXPECT_EQ(startup.Control("关闭软件")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(startup.Control("透明标签_更新")->palette().color(QPalette::WindowText),
            QColor(255, 0, 0));
  auto* bar = Widget<StatusBarWidget>(startup, "状态条1");
  EXPECT_EQ(bar->geometry().bottom(), startup.height() - 1);  // docked at the bottom
  startup_model.Set("状态条1", {PropertyId::PartText, 2}, std::string("公告"));
  EXPECT_EQ(bar->PartText(2), ToQString("公告"));
}

TEST(ModelWindow, WritesFromAWorkerAreShownOnTheWindowThread) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  auto* label = Widget<QLabel>(window, "标签_搜索显示");
  std::thread([&] {
    for (int i = 0; i < 100; ++i)
      model.SetText("标签_搜索显示", PropertyId::Caption, "第" + std::to_string(i) + "个");
    model.SetText("按钮_开始提取", PropertyId::Caption, "停止提取");
  }).join();
  EXPECT_EQ(label->text(), QString());  // not touched from the worker
  QApplication::processEvents();
  EXPECT_EQ(label->text(), ToQString("第99个"));
  EXPECT_EQ(Widget<QPushButton>(window, "按钮_开始提取")->text(), ToQString("停止提取"));

  // On the window thread the widget follows at once.
  model.SetBool("选择框_预览图片", PropertyId::Checked, false);
  EXPECT_FALSE(Widget<QCheckBox>(window, "选择框_预览图片")->isChecked());
  model.SetInt("选择夹1", PropertyId::CurrentPage, 2);
  EXPECT_EQ(Widget<QTabWidget>(window, "选择夹1")->currentIndex(), 2);
}

TEST(ModelWindow, WhatTheUserDoesIsInTheModelAtOnce) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  int clicks = 0;
  model.SetHandler("按钮_关键词下载", ControlEvent::Clicked, [&] { ++clicks; });
  model.SetHandler("选择框_下载大头像", ControlEvent::Clicked, [&] { ++clicks; });

  auto* folder = Widget<QLineEdit>(window, "编辑框_目录");
  Type(folder, "ab1");
  EXPECT_EQ(model.GetText("编辑框_目录", PropertyId::Content), "ab1");

  auto* words = Widget<QPlainTextEdit>(window, "编辑框_搜索词");
  model.SetText("编辑框_搜索词", PropertyId::Content, "猫\r\n狗");
  EXPECT_EQ(words->toPlainText(), ToQString("猫\n狗"));
  words->moveCursor(QTextCursor::End);
  words->insertPlainText(ToQString("\n鱼"));
  EXPECT_EQ(model.GetText("编辑框_搜索词", PropertyId::Content), "猫\r\n狗\r\n鱼");

  Widget<QCheckBox>(window, "选择框_下载大头像")->click();
  EXPECT_TRUE(model.GetBool("选择框_下载大头像", PropertyId::Checked));
  Widget<QPushButton>(window, "按钮_关键词下载")->click();
  EXPECT_EQ(clicks, 2);
  Widget<QTabWidget>(window, "选择夹1")->setCurrentIndex(1);
  EXPECT_EQ(model.GetInt("选择夹1", PropertyId::CurrentPage), 1);
}

TEST(ModelWindow, PageCountBoxTakesIntegersOnly) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  auto* pages = Widget<QLineEdit>(window, "编辑框_采集页数");
  auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(pages, &out);
  };
  struct Case {
    QString typed;
    QString shown;
    std::string after_leaving;
  };
  const Case cases[] = {
      {"12a3", "123", "123"}, {"abc", "", ""},
      {"0", "0", ""},         {"99999999999", "99999999999", "2147483647"},
      {"-5", "-5", "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    pages->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(pages, &erase);
    EXPECT_EQ(model.GetText("编辑框_采集页数", PropertyId::Content), "");
    Type(pages, c.typed);
    EXPECT_EQ(pages->text(), c.shown);
    leave();
    EXPECT_EQ(model.GetText("编辑框_采集页数", PropertyId::Content), c.after_leaving);
    EXPECT_EQ(pages->text(), ToQString(c.after_leaving));
  }
}

TEST(ModelWindow, TimerTicksWhileItsIntervalIsAboveZero) {
  WindowModel model(StartupWindowDesign());
  int ticks = 0;
  model.SetHandler("时钟1", ControlEvent::Tick, [&] {
    if (++ticks == 2) model.SetInt("时钟1", PropertyId::Interval, 0);
  });
  ModelWindow window(model);
  model.SetInt("时钟1", PropertyId::Interval, 5);
  QEventLoop loop;
  QTimer::singleShot(300, &loop, &QEventLoop::quit);  // long enough for many ticks
  loop.exec();
  EXPECT_EQ(ticks, 2);
}

TEST(ModelWindow, ClosingRaisesTheDestroyingEventAndTheModelHidesTheWindow) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  int destroying = 0;
  model.SetHandler(WindowModel::kSelf, ControlEvent::Destroying, [&] { ++destroying; });
  window.Open();
  EXPECT_TRUE(window.isVisible());
  model.SetText(WindowModel::kSelf, PropertyId::Title, "Pixora v3.8");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pixora v3.8"));
  model.SetBool(WindowModel::kSelf, PropertyId::Visible, false);
  EXPECT_FALSE(window.isVisible());
  model.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
  window.close();
  EXPECT_EQ(destroying, 1);
}

}  // namespace
}  // namespace pixora
