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

void ApplyFont(QWidget* widget, const FontSpec& spec) {
  if (spec.height <= 0 && spec.face.empty()) return;
  QFont font = widget->font();
  if (!spec.face.empty()) font.setFamilies({ToQString(spec.face), font.family()});
  if (spec.height > 0) font.setPixelSize(spec.height);
  font.setBold(spec.bold);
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
  const WindowSpec& spec = model_.spec();
  setObjectName(QString::fromLatin1(spec.name.c_str()));
  if (spec.resizable)
    resize(ClientSize(spec));
  else
    setFixedSize(ClientSize(spec));
  move(spec.left, spec.top);
  if (spec.has_background) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(spec.background));
    setPalette(p);
    setAutoFillBackground(true);
  }
  for (const ControlSpec& c : spec.controls) {
    if (c.kind == ControlKind::Timer)
      MakeTimer(c);
    else
      Create(c.name);
  }
  for (const ControlSpec& c : spec.controls) LoadDesignPicture(c);
  ApplyAll();
  subscription_ = model_.Subscribe([bridge = bridge_](const ControlName& name, Property property) {
    bridge->Changed(name, property);
  });
}

ModelWindow::~ModelWindow() {
  model_.Unsubscribe(subscription_);
  bridge_->Detach();
}

QSize ModelWindow::ClientSize(const WindowSpec& spec) {
  return QSize(spec.width - kFrameWidth, spec.height - kFrameHeight);
}

QWidget* ModelWindow::Control(const ControlName& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* ModelWindow::Create(const ControlName& name) {
  if (QWidget* existing = Control(name)) return existing;
  const ControlSpec* spec = model_.Find(name);
  if (!spec || spec->kind == ControlKind::Timer) return nullptr;
  QWidget* parent = this;
  QPoint origin;  // where the design's coordinates start, in the parent
  if (!spec->container.empty()) {
    QWidget* container = Create(spec->container);
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
      if (QWidget* page = tabs->widget(spec->page)) {
        parent = page;
        origin = PageOrigin(tabs);
      }
    } else if (container) {
      parent = container;
    }
  }
  QWidget* widget = MakeWidget(*spec, parent);
  widget->setObjectName(ToQString(spec->name));
  if (spec->kind == ControlKind::StatusBar) {
    // Status bars dock along the bottom of the window over its whole width.
    widget->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  } else {
    // A few pixels that would fall under the tab bar are given up rather
    // than hiding the top of the control.
    widget->setGeometry(std::max(0, spec->left - origin.x()), std::max(0, spec->top - origin.y()),
                        spec->width, spec->height);
  }
  ApplyFont(widget, spec->font);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Wrapping where two lines fit, as static text does; a one-line label
    // too narrow for its text clips it instead of pushing it out of sight.
    label->setWordWrap(spec->height >= 2 * QFontMetrics(label->font()).height() ||
                       spec->caption.find('\n') != std::string::npos);
  }
  if (!spec->tooltip.empty()) widget->setToolTip(ToQString(spec->tooltip));
  widget->setFocusPolicy(spec->tab_stop ? Qt::StrongFocus : Qt::NoFocus);
  widgets_[spec->name] = widget;
  return widget;
}

QWidget* ModelWindow::MakeWidget(const ControlSpec& spec, QWidget* parent) {
  const ControlName name = spec.name;
  switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);  // texts from the network stay text
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      QPalette p = label->palette();
      if (spec.has_text_colour) p.setColor(QPalette::WindowText, ToQColor(spec.text_colour));
      if (spec.kind == ControlKind::Label && spec.has_background) {
        p.setColor(QPalette::Window, ToQColor(spec.background));
        label->setAutoFillBackground(true);
      }
      label->setPalette(p);
      if (spec.kind == ControlKind::TransparentLabel)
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
      if (!spec.picture_resource.empty())
        picture.load(QStringLiteral(":/pictures/") + QString::fromLatin1(spec.picture_resource));
      auto* button = new PictureButton(picture, spec.picture_layout, parent);
      connect(button, &PictureButton::clicked, this,
              [this, name] { model_.Raise(name, ControlEvent::Clicked); });
      return button;
    }
    case ControlKind::EditBox:
      return MakeEditBox(spec, parent);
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
      for (const std::string& page : spec.pages) {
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
      if (spec.has_background) {
        QPalette p = box->palette();
        p.setColor(QPalette::Window, ToQColor(spec.background));
        box->setPalette(p);
        box->setAutoFillBackground(true);
      }
      connect(box, &PictureBoxWidget::pressed, this,
              [this, name] { model_.Raise(name, ControlEvent::MousePressed); });
      return box;
    }
    case ControlKind::StatusBar:
      return new StatusBarWidget(spec.part_widths, parent);
    case ControlKind::Window:
    case ControlKind::Timer:
      break;
  }
  return new QWidget(parent);
}

QWidget* ModelWindow::MakeEditBox(const ControlSpec& spec, QWidget* parent) {
  const ControlName name = spec.name;
  if (spec.lines == EditLines::Multi) {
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
  if (spec.align == TextAlign::Center) edit->setAlignment(Qt::AlignCenter);
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
    UserWrote(name, {PropertyId::Content}, FromQString(text));
  });
  if (spec.integer_input) {
    edit->installEventFilter(new IntegerEditFilter(edit, [this, name](const QString& text) {
      UserWrote(name, {PropertyId::Content}, FromQString(text));
    }));
  }
  return edit;
}

void ModelWindow::MakeTimer(const ControlSpec& spec) {
  auto* timer = new QTimer(this);
  const ControlName name = spec.name;
  connect(timer, &QTimer::timeout, this, [this, name] { model_.Raise(name, ControlEvent::Tick); });
  timers_[name] = timer;
}

void ModelWindow::LoadDesignPicture(const ControlSpec& spec) {
  if (spec.kind != ControlKind::PictureBox || spec.picture_resource.empty()) return;
  if (!model_.GetText(spec.name, PropertyId::Picture).empty()) return;
  QFile file(QStringLiteral(":/pictures/") + QString::fromLatin1(spec.picture_resource));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  model_.SetText(spec.name, PropertyId::Picture, std::string(bytes.constData(), bytes.size()));
}

void ModelWindow::UserWrote(const ControlName& name, Property property, PropertyValue value) {
  if (applying_) return;  // our own mirroring of a model change
  if (model_.Get(name, property) == value) return;
  model_.Set(name, property, std::move(value));
}

void ModelWindow::ApplyAll() {
  Apply(WindowModel::kSelf, {PropertyId::Title});
  for (const ControlSpec& c : model_.spec().controls) {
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
  } else if (const ControlSpec* spec = model_.Find(name)) {
    if (spec->kind == ControlKind::Timer) {
      if (property.id == PropertyId::Interval) {
        QTimer* timer = timers_[name];
        const int interval = model_.GetInt(name, PropertyId::Interval);
        if (interval > 0)
          timer->start(interval);
        else
          timer->stop();
      }
    } else if (QWidget* widget = Control(name)) {
      ApplyToWidget(*spec, widget, property);
    }
  }
  applying_ = was_applying;
}

void ModelWindow::ApplyToWidget(const ControlSpec& spec, QWidget* widget, Property property) {
  const PropertyValue v = model_.Get(spec.name, property);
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
