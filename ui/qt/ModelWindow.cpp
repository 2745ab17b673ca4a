#include "ui/qt/ModelWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "ui/qt/IntegerEditFilter.h"
#include "ui/qt/PictureBoxWidget.h"
#include "ui/qt/PictureButton.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatusBarWidget.h"

namespace pixora {
namespace {

// The frame the design sizes include: borders of 3 pixels and a caption bar
// of 25.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 28;
constexpr int kStatusBarHeight = 20;

QColor ToQColor(const Rgb& c) {
  return QColor(c.r, c.g, c.b);
}

// Edit boxes and labels hold CR LF line ends; Qt widgets use LF.
QString ToDisplay(const std::string& gbk) {
  QString text = ToQString(gbk);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromDisplay(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(crlf);
}

void ApplyFont(QWidget* widget, const FontDesign& design) {
  if (design.height <= 0 && design.face.empty()) return;
  QFont font = widget->font();
  if (!design.face.empty()) font.setFamilies({ToQString(design.face), font.family()});
  if (design.height > 0) font.setPixelSize(design.height);
  font.setBold(design.bold);
  widget->setFont(font);
}

std::string AsText(const PropertyValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}
bool AsBool(const PropertyValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return false;
}
int AsInt(const PropertyValue& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  return 0;
}

// Controls on a tab page are placed relative to the whole tab control, tabs
// included: the page's own origin lies below the tab bar.
QPoint PageOrigin(QTabWidget* tabs) {
  // Worked out from the style: a hidden tab widget defers its layout.
  const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  return QPoint(frame, tabs->tabBar()->sizeHint().height() + frame);
}

// Push buttons do not wrap: a caption too wide for its button is shown on two
// lines, as the design's taller buttons show it.
QString FitButtonCaption(const QPushButton* button, const QString& caption) {
  const QFontMetrics metrics(button->font());
  if (caption.contains(u'\n') || metrics.horizontalAdvance(caption) <= button->width() - 10)
    return caption;
  const qsizetype half = (caption.size() + 1) / 2;
  return caption.left(half) + u'\n' + caption.mid(half);
}

}  // namespace

// Carries model changes from any thread to the window thread. Changes are
// collected and shown in one pass, reading the model's current values, so a
// burst of writes (pictures above all) ends in the newest value only.
class ModelWindow::Bridge {
 public:
  explicit Bridge(ModelWindow* window) : window_(window) {}

  void Changed(const ControlName& name, Property property) {
    ModelWindow* flush_here = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!window_) return;
      dirty_.insert({name, property.id, property.index});
      if (window_->thread() == QThread::currentThread()) {
        // A write on the window thread is shown before the writer goes on.
        // The window cannot go away meanwhile: only this thread destroys it.
        flush_here = window_;
      } else if (!posted_) {
        posted_ = true;
        // The window cannot be destroyed while the lock is held (Detach waits).
        QMetaObject::invokeMethod(
            window_, [window = window_] { window->Flush(); }, Qt::QueuedConnection);
      }
    }
    if (flush_here) flush_here->Flush();
  }

  std::set<std::tuple<ControlName, PropertyId, int>> Take() {
    std::lock_guard lock(mutex_);
    posted_ = false;
    return std::exchange(dirty_, {});
  }

  void Detach() {
    std::lock_guard lock(mutex_);
    window_ = nullptr;
  }

 private:
  std::mutex mutex_;
  ModelWindow* window_;
  std::set<std::tuple<ControlName, PropertyId, int>> dirty_;
  bool posted_ = false;
};

ModelWindow::ModelWindow(WindowModel& model)
    : QWidget(nullptr), model_(model), bridge_(std::make_shared<Bridge>(this)) {
  const WindowDesign& design = model_.design();
  setObjectName(QString::fromLatin1(design.name.c_str()));
  if (design.resizable)
    resize(ClientSize(design));
  else
    setFixedSize(ClientSize(design));
  move(design.left, design.top);
  if (design.has_background) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(design.background));
    setPalette(p);
    setAutoFillBackground(true);
  }
  for (const ControlDesign& c : design.controls) {
    if (c.kind == ControlKind::Timer)
      MakeTimer(c);
    else
      Create(c.name);
  }
  for (const ControlDesign& c : design.controls) LoadDesignPicture(c);
  ApplyAll();
  subscription_ = model_.Subscribe([bridge = bridge_](const ControlName& name, Property property) {
    bridge->Changed(name, property);
  });
}

ModelWindow::~ModelWindow() {
  model_.Unsubscribe(subscription_);
  bridge_->Detach();
}

QSize ModelWindow::ClientSize(const WindowDesign& design) {
  return QSize(design.width - kFrameWidth, design.height - kFrameHeight);
}

QWidget* ModelWindow::Control(const ControlName& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* ModelWindow::Create(const ControlName& name) {
  if (QWidget* existing = Control(name)) return existing;
  const ControlDesign* design = model_.Find(name);
  if (!design || design->kind == ControlKind::Timer) return nullptr;
  QWidget* parent = this;
  QPoint origin;  // where the design's coordinates start, in the parent
  if (!design->container.empty()) {
    QWidget* container = Create(design->container);
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
      if (QWidget* page = tabs->widget(design->page)) {
        parent = page;
        origin = PageOrigin(tabs);
      }
    } else if (container) {
      parent = container;
    }
  }
  QWidget* widget = MakeWidget(*design, parent);
  widget->setObjectName(ToQString(design->name));
  if (design->kind == ControlKind::StatusBar) {
    // Status bars dock along the bottom of the window over its whole width.
    widget->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  } else {
    // A few pixels that would fall under the tab bar are given up rather
    // than hiding the top of the control.
    widget->setGeometry(std::max(0, design->left - origin.x()),
                        std::max(0, design->top - origin.y()), design->width, design->height);
  }
  ApplyFont(widget, design->font);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Wrapping where two lines fit, as static text does; a one-line label
    // too narrow for its text clips it instead of pushing it out of sight.
    label->setWordWrap(design->height >= 2 * QFontMetrics(label->font()).height() ||
                       design->caption.find('\n') != std::string::npos);
  }
  if (!design->tooltip.empty()) widget->setToolTip(ToQString(design->tooltip));
  widget->setFocusPolicy(design->tab_stop ? Qt::StrongFocus : Qt::NoFocus);
  widgets_[design->name] = widget;
  return widget;
}

QWidget* ModelWindow::MakeWidget(const ControlDesign& design, QWidget* parent) {
  const ControlName name = design.name;
  switch (design.kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);  // texts from the network stay text
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      QPalette p = label->palette();
      if (design.has_text_colour) p.setColor(QPalette::WindowText, ToQColor(design.text_colour));
      if (design.kind == ControlKind::Label && design.has_background) {
        p.setColor(QPalette::Window, ToQColor(design.background));
        label->setAutoFillBackground(true);
      }
      label->setPalette(p);
      if (design.kind == ControlKind::TransparentLabel)
        label->setAttribute(Qt::WA_TranslucentBackground);
      return label;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      connect(button, &QPushButton::clicked, this,
              [this, name] { model_.Raise(name, ControlEvent::Clicked); });
      return button;
    }
    case ControlKind::PictureButton: {
      QPixmap picture;
      if (!design.picture_resource.empty())
        picture.load(QStringLiteral(":/pictures/") + QString::fromLatin1(design.picture_resource));
      auto* button = new PictureButton(picture, design.picture_layout, parent);
      connect(button, &PictureButton::clicked, this,
              [this, name] { model_.Raise(name, ControlEvent::Clicked); });
      return button;
    }
    case ControlKind::EditBox:
      return MakeEditBox(design, parent);
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      connect(box, &QCheckBox::clicked, this, [this, name](bool checked) {
        UserWrote(name, {PropertyId::Checked}, checked);
        model_.Raise(name, ControlEvent::Clicked);
      });
      return box;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(parent);
    case ControlKind::TabControl: {
      auto* tabs = new QTabWidget(parent);
      for (const std::string& page : design.pages) {
        auto* page_widget = new QWidget;
        page_widget->setAutoFillBackground(true);
        tabs->addTab(page_widget, ToQString(page));
      }
      connect(tabs, &QTabWidget::currentChanged, this,
              [this, name](int index) { UserWrote(name, {PropertyId::CurrentPage}, index); });
      return tabs;
    }
    case ControlKind::PictureBox: {
      auto* box = new PictureBoxWidget(parent);
      if (design.has_background) {
        QPalette p = box->palette();
        p.setColor(QPalette::Window, ToQColor(design.background));
        box->setPalette(p);
        box->setAutoFillBackground(true);
      }
      connect(box, &PictureBoxWidget::pressed, this,
              [this, name] { model_.Raise(name, ControlEvent::MousePressed); });
      return box;
    }
    case ControlKind::StatusBar:
      return new StatusBarWidget(design.part_widths, parent);
    case ControlKind::Window:
    case ControlKind::Timer:
      break;
  }
  return new QWidget(parent);
}

QWidget* ModelWindow::MakeEditBox(const ControlDesign& design, QWidget* parent) {
  const ControlName name = design.name;
  if (design.lines == EditLines::Multi) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, name, edit] {
      UserWrote(name, {PropertyId::Content}, FromDisplay(edit->toPlainText()));
    });
    return edit;
  }
  auto* edit = new QLineEdit(parent);
  if (design.align == TextAlign::Center) edit->setAlignment(Qt::AlignCenter);
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
    UserWrote(name, {PropertyId::Content}, FromQString(text));
  });
  if (design.integer_input) {
    edit->installEventFilter(new IntegerEditFilter(edit, [this, name](const QString& text) {
      UserWrote(name, {PropertyId::Content}, FromQString(text));
    }));
  }
  return edit;
}

void ModelWindow::MakeTimer(const ControlDesign& design) {
  auto* timer = new QTimer(this);
  const ControlName name = design.name;
  connect(timer, &QTimer::timeout, this, [this, name] { model_.Raise(name, ControlEvent::Tick); });
  timers_[name] = timer;
}

void ModelWindow::LoadDesignPicture(const ControlDesign& design) {
  if (design.kind != ControlKind::PictureBox || design.picture_resource.empty()) return;
  if (!model_.GetText(design.name, PropertyId::Picture).empty()) return;
  QFile file(QStringLiteral(":/pictures/") + QString::fromLatin1(design.picture_resource));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  model_.SetText(design.name, PropertyId::Picture, std::string(bytes.constData(), bytes.size()));
}

void ModelWindow::UserWrote(const ControlName& name, Property property, PropertyValue value) {
  if (applying_) return;  // our own mirroring of a model change
  if (model_.Get(name, property) == value) return;
  model_.Set(name, property, std::move(value));
}

void ModelWindow::ApplyAll() {
  Apply(WindowModel::kSelf, {PropertyId::Title});
  for (const ControlDesign& c : model_.design().controls) {
    for (PropertyId id :
         {PropertyId::Visible, PropertyId::Enabled, PropertyId::Caption, PropertyId::Content,
          PropertyId::Checked, PropertyId::Picture, PropertyId::CurrentPage, PropertyId::Interval})
      Apply(c.name, {id});
    for (int i = 0; i < static_cast<int>(c.part_widths.size()); ++i)
      Apply(c.name, {PropertyId::PartText, i});
  }
}

void ModelWindow::Flush() {
  for (const auto& [name, id, index] : bridge_->Take()) Apply(name, {id, index});
}

void ModelWindow::Open() {
  opened_ = true;
  if (model_.GetBool(WindowModel::kSelf, PropertyId::Visible)) show();
}

void ModelWindow::Apply(const ControlName& name, Property property) {
  const bool was_applying = std::exchange(applying_, true);
  if (name == WindowModel::kSelf) {
    const PropertyValue v = model_.Get(name, property);
    if (property.id == PropertyId::Title) setWindowTitle(ToQString(AsText(v)));
    // A window is first shown by the window system (Open); after that the
    // model shows and hides it.
    if (property.id == PropertyId::Visible && opened_) setVisible(AsBool(v));
  } else if (const ControlDesign* design = model_.Find(name)) {
    if (design->kind == ControlKind::Timer) {
      if (property.id == PropertyId::Interval) {
        QTimer* timer = timers_[name];
        const int interval = model_.GetInt(name, PropertyId::Interval);
        if (interval > 0)
          timer->start(interval);
        else
          timer->stop();
      }
    } else if (QWidget* widget = Control(name)) {
      ApplyToWidget(*design, widget, property);
    }
  }
  applying_ = was_applying;
}

void ModelWindow::ApplyToWidget(const ControlDesign& design, QWidget* widget, Property property) {
  const PropertyValue v = model_.Get(design.name, property);
  switch (property.id) {
    case PropertyId::Visible:
      widget->setVisible(AsBool(v));
      break;
    case PropertyId::Enabled:
      widget->setEnabled(AsBool(v));
      break;
    case PropertyId::Caption:
      if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(ToDisplay(AsText(v)));
      else if (auto* push = qobject_cast<QPushButton*>(widget))
        push->setText(FitButtonCaption(push, ToQString(AsText(v))));
      else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(ToQString(AsText(v)));
      else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(ToQString(AsText(v)));
      break;
    case PropertyId::Content:
      if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString text = ToQString(AsText(v));
        if (line->text() != text) line->setText(text);
      } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString text = ToDisplay(AsText(v));
        if (multi->toPlainText() != text) multi->setPlainText(text);
      }
      break;
    case PropertyId::Checked:
      if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setChecked(AsBool(v));
      break;
    case PropertyId::Picture:
      if (auto* box = qobject_cast<PictureBoxWidget*>(widget)) box->SetPicture(AsText(v));
      break;
    case PropertyId::CurrentPage:
      if (auto* tabs = qobject_cast<QTabWidget*>(widget)) tabs->setCurrentIndex(AsInt(v));
      break;
    case PropertyId::PartText:
      if (auto* bar = qobject_cast<StatusBarWidget*>(widget))
        bar->SetPartText(property.index, ToQString(AsText(v)));
      break;
    case PropertyId::Title:
    case PropertyId::Tag:
    case PropertyId::Interval:
      break;
  }
}

void ModelWindow::closeEvent(QCloseEvent* event) {
  // The handler saves state and ends the process; if it returns, the window
  // closes as any window does.
  model_.Raise(WindowModel::kSelf, ControlEvent::Destroying);
  event->accept();
}

}  // namespace pixora
