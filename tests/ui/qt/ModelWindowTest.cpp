/*
 * Checks ModelWindow, the Qt view built from a WindowModel. Each designed control becomes a widget
 * found by name through Control, and model writes are mirrored onto those widgets. What the user
 * does to a widget is written back into the model at once or raises the bound handler. Writes from
 * another thread reach the widgets only when the window thread processes events, while writes on
 * the window thread show immediately. Tests drive widgets with synthetic Qt events and use Type
 * and WaitUntil from the shared view test support.
 */
#include "ui/qt/ModelWindow.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <thread>
#include <utility>

#include "tests/ui/qt/ViewTestSupport.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatusBarWidget.h"

namespace pixora {
namespace {

using testing_view::Type;
using testing_view::WaitUntil;

// A missing control and a widget of another class both report a failure naming the control, and
// both return null.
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
  // Equal minimum and maximum sizes make the main window fixed in size, unlike the start-up window
  // below.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.pos(), QPoint(50, 50));
  for (const ControlDesign& c : model.design().controls)
    EXPECT_NE(window.Control(c.name), nullptr) << c.name;
  EXPECT_EQ(Widget<QPushButton>(window, "按钮4")->geometry(), QRect(504, 432, 96, 40));
  EXPECT_EQ(Widget<QPushButton>(window, "按钮_关键词下载")->text(), ToQString("开始下载"));
  // Only the horizontal alignment bit is compared, so vertical alignment flags do not affect the
  // check.
  EXPECT_EQ(Widget<QLineEdit>(window, "编辑框_关键词个数")->alignment() & Qt::AlignHCenter,
            Qt::AlignHCenter);
  auto* tabs = Widget<QTabWidget>(window, "选择夹1");
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), ToQString("酷狗写真提取"));
  // Page 2 holds the extraction controls.
  EXPECT_TRUE(tabs->widget(2)->isAncestorOf(window.Control("按钮_开始提取")));
  // A control inside a group box is parented to the group box's widget rather than to the tab
  // page.
  EXPECT_EQ(window.Control("编辑框_采集页数")->parentWidget(), window.Control("分组框3"));
  EXPECT_EQ(Widget<QLabel>(window, "标签3")->font().pixelSize(), 14);
  EXPECT_TRUE(Widget<QLabel>(window, "标签3")->wordWrap());   // room for many lines
  EXPECT_FALSE(Widget<QLabel>(window, "标签2")->wordWrap());  // one line: clipped, not wrapped
  // A label takes no focus, while an edit box takes focus by tab and by click.
  EXPECT_EQ(window.Control("标签1")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(window.Control("编辑框_目录")->focusPolicy(), Qt::StrongFocus);

  WindowModel startup_model(StartupWindowDesign());
  ModelWindow startup(startup_model);
  EXPECT_EQ(startup.size(), QSize(910, 672));
  EXPECT_LT(startup.minimumWidth(), startup.maximumWidth());  // resizable
  EXPECT_EQ(startup.palette().color(QPalette::Window), QColor(Qt::white));
  // isVisibleTo checks the control against its window without showing the window, so a control
  // designed hidden is caught here.
  EXPECT_FALSE(startup.Control("超级按钮_打开")->isVisibleTo(&startup));
  EXPECT_EQ(startup.Control("关闭软件")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(startup.Control("透明标签_更新")->palette().color(QPalette::WindowText),
            QColor(255, 0, 0));
  EXPECT_EQ(startup.Control("超级按钮_创建快捷方式")->toolTip(), ToQString("在桌面创建快捷方式"));
  // These controls paint their own background, each in its own colour.
  for (const auto& [name, colour] :
       {std::pair{"标签1", QColor(192, 192, 192)}, std::pair{"图片框_广告", QColor(Qt::white)}}) {
    SCOPED_TRACE(ToQString(name).toStdString());
    EXPECT_TRUE(startup.Control(name)->autoFillBackground());
    EXPECT_EQ(startup.Control(name)->palette().color(QPalette::Window), colour);
  }
  auto* bar = Widget<StatusBarWidget>(startup, "状态条1");
  // A rectangle's bottom() is its last pixel row, top plus height minus one, so this places the
  // bar against the window's lower edge.
  EXPECT_EQ(bar->geometry().bottom(), startup.height() - 1);  // docked at the bottom
  // A status bar part is addressed by the property's index; writing part 2 changes only that
  // part's text.
  startup_model.Set("状态条1", {PropertyId::PartText, 2}, std::string("公告"));
  EXPECT_EQ(bar->PartText(2), ToQString("公告"));
}

// What a widget shows of a property, in Qt's terms.
using Shown = QVariant (*)(const QWidget&, Property);

// Each reader returns an empty QVariant when the widget is not the class it expects, so a case
// aimed at the wrong widget fails the comparison instead of crashing.
QVariant EnabledOf(const QWidget& w, Property) {
  return w.isEnabled();
}
QVariant VisibleOf(const QWidget& w, Property) {
  // isHidden rather than isVisible: the windows are never shown in this test, and isVisible is
  // false for any widget whose window is hidden.
  return !w.isHidden();
}
QVariant LabelText(const QWidget& w, Property) {
  auto* label = qobject_cast<const QLabel*>(&w);
  return label ? QVariant(label->text()) : QVariant();
}
QVariant ButtonText(const QWidget& w, Property) {
  auto* button = qobject_cast<const QAbstractButton*>(&w);
  return button ? QVariant(button->text()) : QVariant();
}
QVariant GroupTitle(const QWidget& w, Property) {
  auto* group = qobject_cast<const QGroupBox*>(&w);
  return group ? QVariant(group->title()) : QVariant();
}
QVariant LineText(const QWidget& w, Property) {
  auto* edit = qobject_cast<const QLineEdit*>(&w);
  return edit ? QVariant(edit->text()) : QVariant();
}
QVariant PlainText(const QWidget& w, Property) {
  auto* edit = qobject_cast<const QPlainTextEdit*>(&w);
  return edit ? QVariant(edit->toPlainText()) : QVariant();
}
QVariant IsChecked(const QWidget& w, Property) {
  auto* box = qobject_cast<const QCheckBox*>(&w);
  return box ? QVariant(box->isChecked()) : QVariant();
}
QVariant CurrentPage(const QWidget& w, Property) {
  auto* tabs = qobject_cast<const QTabWidget*>(&w);
  return tabs ? QVariant(tabs->currentIndex()) : QVariant();
}
// The property's index picks the status bar part, as in the write.
QVariant PartText(const QWidget& w, Property p) {
  auto* bar = qobject_cast<const StatusBarWidget*>(&w);
  return bar ? QVariant(bar->PartText(p.index)) : QVariant();
}

TEST(ModelWindow, ControlsOnATabPageArePlacedFromTheTabControlsCorner) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  // The page is chosen before Open, so the window opens on page 2 and lays out that page.
  model.SetInt("选择夹1", PropertyId::CurrentPage, 2);
  window.Open();  // a hidden tab control defers laying out its pages
  auto* tabs = Widget<QTabWidget>(window, "选择夹1");
  // Page geometry is only final once the page is visible, so the position is read after waiting
  // for that.
  ASSERT_TRUE(WaitUntil([&] { return tabs->currentWidget()->isVisible(); }));
  // Designed at 128, 240 of the tab control; the style's frame may differ
  // from the measured one by a pixel.
  const QPoint at = window.Control("按钮_开始提取")->mapTo(tabs, QPoint(0, 0));
  EXPECT_NEAR(at.x(), 128, 2);
  EXPECT_NEAR(at.y(), 240, 2);
}

TEST(ModelWindow, EveryPropertyTheModelChangesReachesTheWidget) {
  WindowModel main_model(MainWindowDesign());
  WindowModel startup_model(StartupWindowDesign());
  ModelWindow main(main_model);
  ModelWindow startup(startup_model);
  struct Case {
    ModelWindow& window;
    const char* control;
    Property property;
    PropertyValue value;
    QVariant shown;
    Shown read;
  };
  // Twenty characters, which is wider than the button it is written to below; the caption is
  // expected to break after the tenth.
  const QString too_wide = ToQString("一二三四五六七八九十一二三四五六七八九十");
  // Boolean properties go both ways, so that a widget left as it was fails.
  const Case cases[] = {
      {main, "按钮_关键词下载", {PropertyId::Enabled}, false, false, EnabledOf},
      {main, "按钮_关键词下载", {PropertyId::Enabled}, true, true, EnabledOf},
      {main, "编辑框_搜索词", {PropertyId::Enabled}, false, false, EnabledOf},
      {main, "选择框_预览图片", {PropertyId::Enabled}, false, false, EnabledOf},
      {main, "图片框1", {PropertyId::Enabled}, false, false, EnabledOf},
      {startup, "帮助教程", {PropertyId::Enabled}, false, false, EnabledOf},
      {startup, "透明标签_更新", {PropertyId::Enabled}, false, false, EnabledOf},
      {main, "标签_搜索显示", {PropertyId::Visible}, false, false, VisibleOf},
      {main, "标签_搜索显示", {PropertyId::Visible}, true, true, VisibleOf},
      {startup, "超级按钮_打开", {PropertyId::Visible}, true, true, VisibleOf},
      {startup, "超级按钮_打开", {PropertyId::Visible}, false, false, VisibleOf},
      {startup, "状态条1", {PropertyId::Visible}, false, false, VisibleOf},
      {main,
       "标签3",
       {PropertyId::Caption},
       std::string("一\r\n二"),
       ToQString("一\n二"),
       LabelText},
      {startup,
       "透明标签_更新",
       {PropertyId::Caption},
       std::string("有新版本"),
       ToQString("有新版本"),
       LabelText},
      {main,
       "按钮_开始提取",
       {PropertyId::Caption},
       std::string("停止提取"),
       ToQString("停止提取"),
       ButtonText},
      // Too wide for its button: broken in the middle.
      {main,
       "按钮4",
       {PropertyId::Caption},
       FromQString(too_wide),
       too_wide.left(10) + u'\n' + too_wide.mid(10),
       ButtonText},
      {startup,
       "关闭软件",
       {PropertyId::Caption},
       std::string("退出"),
       ToQString("退出"),
       ButtonText},
      {main,
       "选择框_下载大头像",
       {PropertyId::Caption},
       std::string("下载小头像"),
       ToQString("下载小头像"),
       ButtonText},
      {main,
       "分组框2",
       {PropertyId::Caption},
       std::string("关键词"),
       ToQString("关键词"),
       GroupTitle},
      {main,
       "编辑框_目录",
       {PropertyId::Content},
       std::string("/tmp/图片"),
       ToQString("/tmp/图片"),
       LineText},
      {main,
       "编辑框_搜索词",
       {PropertyId::Content},
       std::string("猫\r\n狗"),
       ToQString("猫\n狗"),
       PlainText},
      {main, "选择框_下载大头像", {PropertyId::Checked}, true, true, IsChecked},
      {main, "选择框_下载大头像", {PropertyId::Checked}, false, false, IsChecked},
      {main, "选择夹1", {PropertyId::CurrentPage}, 2, 2, CurrentPage},
      {startup, "选择夹1", {PropertyId::CurrentPage}, 1, 1, CurrentPage},
      {startup,
       "状态条1",
       {PropertyId::PartText, 1},
       std::string("下载中"),
       ToQString("下载中"),
       PartText},
  };
  // Each case writes through the model and reads the widget straight back without processing
  // events, so it relies on writes on the window thread being applied at once. The cases with CR
  // LF line ends also show that the model's CR LF is shown as LF.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.window.objectName().toStdString() << " " << ToQString(c.control).toStdString()
                 << " property " << static_cast<int>(c.property.id));
    QWidget* widget = c.window.Control(c.control);
    ASSERT_NE(widget, nullptr);
    c.window.model().Set(c.control, c.property, c.value);
    EXPECT_EQ(c.read(*widget, c.property), c.shown);
  }
}

TEST(ModelWindow, WritesFromAWorkerAreShownOnTheWindowThread) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  auto* label = Widget<QLabel>(window, "标签_搜索显示");
  std::thread([&] {
    // A burst of one hundred captions from the worker, of which only the last must end up on the
    // label.
    for (int i = 0; i < 100; ++i)
      model.SetText("标签_搜索显示", PropertyId::Caption, "第" + std::to_string(i) + "个");
    model.SetText("按钮_开始提取", PropertyId::Caption, "停止提取");
  }).join();
  // The label still holds its initial empty text because nothing has yet run on this thread.
  EXPECT_EQ(label->text(), QString());  // not touched from the worker
  // Processing events applies the queued writes here, leaving the last value written on each
  // control.
  QApplication::processEvents();
  EXPECT_EQ(label->text(), ToQString("第99个"));
  EXPECT_EQ(Widget<QPushButton>(window, "按钮_开始提取")->text(), ToQString("停止提取"));
  // A later burst is shown as well.
  std::thread([&] { model.SetText("标签_搜索显示", PropertyId::Caption, "完成"); }).join();
  QApplication::processEvents();
  EXPECT_EQ(label->text(), ToQString("完成"));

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
  // Typed keys reach the model as Content without waiting for the box to be left.
  Type(folder, "ab1");
  EXPECT_EQ(model.GetText("编辑框_目录", PropertyId::Content), "ab1");

  auto* words = Widget<QPlainTextEdit>(window, "编辑框_搜索词");
  model.SetText("编辑框_搜索词", PropertyId::Content, "猫\r\n狗");
  EXPECT_EQ(words->toPlainText(), ToQString("猫\n狗"));
  words->moveCursor(QTextCursor::End);
  words->insertPlainText(ToQString("\n鱼"));
  // Text entered in the multi-line box is stored with CR LF line ends, so the added "\n鱼" arrives
  // as "\r\n鱼".
  EXPECT_EQ(model.GetText("编辑框_搜索词", PropertyId::Content), "猫\r\n狗\r\n鱼");

  // Clicking the check box both ticks it in the model and raises its Clicked handler, so together
  // with the button click the count reaches 2.
  Widget<QCheckBox>(window, "选择框_下载大头像")->click();
  EXPECT_TRUE(model.GetBool("选择框_下载大头像", PropertyId::Checked));
  Widget<QPushButton>(window, "按钮_关键词下载")->click();
  EXPECT_EQ(clicks, 2);
  // Turning the tab from the widget side writes CurrentPage into the model.
  Widget<QTabWidget>(window, "选择夹1")->setCurrentIndex(1);
  EXPECT_EQ(model.GetInt("选择夹1", PropertyId::CurrentPage), 1);
}

TEST(ModelWindow, ShowingAModelValueLeavesTheModelAsItIs) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  // The box shows lone LF line ends as it shows CR LF ones; what it shows is
  // not the user's typing and must not replace the model's text.
  model.SetText("编辑框_搜索词", PropertyId::Content, "猫\n狗");
  // The box shows the lone LF as a line break like a CR LF would be shown.
  EXPECT_EQ(Widget<QPlainTextEdit>(window, "编辑框_搜索词")->toPlainText(), ToQString("猫\n狗"));
  // Because displaying the value is not user input, the model keeps the lone LF instead of taking
  // back a CR LF form.
  EXPECT_EQ(model.GetText("编辑框_搜索词", PropertyId::Content), "猫\n狗");
}

TEST(ModelWindow, PictureBoxTakesItsDesignPictureOnlyWhenTheModelHasNone) {
  WindowModel fresh(StartupWindowDesign());
  ModelWindow fresh_window(fresh);
  // A model with no picture of its own receives the design's picture when the window is built.
  EXPECT_FALSE(fresh.GetText("图片框_logo图标", PropertyId::Picture).empty());

  WindowModel given(StartupWindowDesign());
  // The picture is set before the window exists; building the window must keep this value rather
  // than put the design picture over it.
  given.SetText("图片框_logo图标", PropertyId::Picture, "picture from the model");
  ModelWindow given_window(given);
  EXPECT_EQ(given.GetText("图片框_logo图标", PropertyId::Picture), "picture from the model");
}

TEST(ModelWindow, ClicksAndPressesRaiseTheBoundEvents) {
  WindowModel main(MainWindowDesign());
  WindowModel startup(StartupWindowDesign());
  ModelWindow main_window(main);
  ModelWindow startup_window(startup);
  // Builds an action that sends a synthetic press of the given button at point (5, 5) of the
  // widget.
  auto press = [](Qt::MouseButton button) {
    return [button](QWidget* w) {
      QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                        button, button, Qt::NoModifier);
      QApplication::sendEvent(w, &event);
    };
  };
  auto click = [](QWidget* w) { qobject_cast<QAbstractButton*>(w)->click(); };
  struct Case {
    ModelWindow& window;
    const char* control;
    ControlEvent event;
    std::function<void(QWidget*)> act;
    int raised;
  };
  const Case cases[] = {
      {main_window, "按钮_开始360", ControlEvent::Clicked, click, 1},
      {startup_window, "关闭软件", ControlEvent::Clicked, click, 1},
      {startup_window, "图片框_广告", ControlEvent::MousePressed, press(Qt::LeftButton), 1},
      {startup_window, "图片框_广告", ControlEvent::MousePressed, press(Qt::RightButton), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToQString(c.control).toStdString());
    int raised = 0;
    // Each case binds a fresh handler counting into its own counter, replacing any earlier binding
    // for that control and event.
    c.window.model().SetHandler(c.control, c.event, [&] { ++raised; });
    QWidget* widget = c.window.Control(c.control);
    ASSERT_NE(widget, nullptr);
    c.act(widget);
    EXPECT_EQ(raised, c.raised);
  }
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
  // Typing filters characters at once ("12a3" shows "123"), but dropping a zero and clamping wait
  // for the box to be left.
  const Case cases[] = {
      {"12a3", "123", "123"}, {"abc", "", ""},
      {"0", "0", ""},         {"99999999999", "99999999999", "2147483647"},
      {"-5", "-5", "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Selecting all and sending backspace empties the box, and the model follows to the empty
    // string before the next case is typed.
    pages->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(pages, &erase);
    EXPECT_EQ(model.GetText("编辑框_采集页数", PropertyId::Content), "");
    Type(pages, c.typed);
    EXPECT_EQ(pages->text(), c.shown);
    // Losing focus normalises the text, and both the model and the widget take the result.
    leave();
    EXPECT_EQ(model.GetText("编辑框_采集页数", PropertyId::Content), c.after_leaving);
    EXPECT_EQ(pages->text(), ToQString(c.after_leaving));
  }
  // Shortcuts are not typing: Ctrl+V pastes although "v" is no digit.
  QApplication::clipboard()->setText(QStringLiteral("42"));
  pages->clear();
  // The event's text "v" is no digit, but with Control held the box treats the key as a shortcut
  // and pastes the clipboard.
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
  QApplication::sendEvent(pages, &paste);
  EXPECT_EQ(pages->text(), QStringLiteral("42"));
  EXPECT_EQ(model.GetText("编辑框_采集页数", PropertyId::Content), "42");
}

TEST(ModelWindow, TimerTicksWhileItsIntervalIsAboveZero) {
  WindowModel model(StartupWindowDesign());
  int ticks = 0;
  // The handler stops its own timer by writing an interval of 0 on the second tick.
  model.SetHandler("时钟1", ControlEvent::Tick, [&] {
    if (++ticks == 2) model.SetInt("时钟1", PropertyId::Interval, 0);
  });
  // The window is built after the handler is bound; the interval write that follows is what starts
  // the Qt timer.
  ModelWindow window(model);
  model.SetInt("时钟1", PropertyId::Interval, 5);
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 2; }));
  // While a timer of the same interval ticks ten times, a timer that was not
  // stopped would tick as well.
  int witness_ticks = 0;
  QTimer witness;
  QObject::connect(&witness, &QTimer::timeout, [&] { ++witness_ticks; });
  witness.start(5);
  ASSERT_TRUE(WaitUntil([&] { return witness_ticks >= 10; }));
  // Exactly two ticks: none arrived after the interval became 0, although the witness ticked ten
  // times meanwhile.
  EXPECT_EQ(ticks, 2);
}

TEST(ModelWindow, ClosingRaisesTheDestroyingEventAndTheModelHidesTheWindow) {
  WindowModel model(MainWindowDesign());
  ModelWindow window(model);
  int destroying = 0;
  model.SetHandler(WindowModel::kSelf, ControlEvent::Destroying, [&] { ++destroying; });
  // The window system shows a window first (after naming its X11 class).
  model.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
  // Setting Visible in the model before Open does not show the window; it appears only once Open
  // is called.
  EXPECT_FALSE(window.isVisible());
  window.Open();
  EXPECT_TRUE(window.isVisible());
  model.SetText(WindowModel::kSelf, PropertyId::Title, "Pixora v3.8");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pixora v3.8"));
  // Once the window is open, model writes to its title and visibility reach it directly.
  model.SetBool(WindowModel::kSelf, PropertyId::Visible, false);
  EXPECT_FALSE(window.isVisible());
  // The window is shown again so that close acts on a visible window; closing it raises Destroying
  // exactly once.
  model.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
  window.close();
  EXPECT_EQ(destroying, 1);
}

}  // namespace
}  // namespace pixora
