#include "ui/qt/ModelWindow.h"

#include <QCloseEvent>
#include <QtGlobal>
#include <map>
#include <utility>

#include "ui/qt/ControlAdapters.h"
#include "ui/qt/ControlInput.h"
#include "ui/qt/DesignLook.h"
#include "ui/qt/ModelChangeQueue.h"
#include "ui/qt/PropertyValues.h"

namespace pixora {
namespace {

// The frame the design sizes include: borders of 3 pixels and a caption bar
// of 25.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 28;

constexpr PropertyId kShownProperties[] = {
    PropertyId::Visible, PropertyId::Enabled, PropertyId::Caption,     PropertyId::Content,
    PropertyId::Checked, PropertyId::Picture, PropertyId::CurrentPage, PropertyId::Interval};

}  // namespace

class ModelWindow::Impl final : public ControlInput {
 public:
  Impl(ModelWindow& window, WindowModel& model)
      : window_(window),
        model_(model),
        changes_(std::make_shared<ModelChangeQueue>(&window, [this] { Flush(); })) {}

  WindowModel& model() { return model_; }

  void Build() {
    for (const ControlDesign& c : model_.design().controls) Create(c.name);
    ApplyAll();
    subscription_ =
        model_.Subscribe([changes = changes_](const ControlName& name, Property property) {
          changes->Changed(name, property);
        });
  }

  // Ends the traffic with the model before the window goes: no model change
  // reaches the widgets, and widgets taken down report nothing.
  void Detach() {
    model_.Unsubscribe(subscription_);
    changes_->Detach();
    objects_.clear();
  }

  QObject* Object(const ControlName& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second;
  }

  void Open() {
    opened_ = true;
    if (model_.GetBool(WindowModel::kSelf, PropertyId::Visible)) window_.show();
  }

  void UserChanged(const ControlName& name, Property property) override {
    if (applying_) return;  // our own mirroring of a model change
    QObject* object = Object(name);
    const ControlAdapter* adapter = object ? AdapterOf(name) : nullptr;
    if (!adapter) return;
    std::optional<PropertyValue> value = adapter->Read(object, property);
    if (!value || model_.Get(name, property) == *value) return;
    model_.Set(name, property, std::move(*value));
  }

  void Raise(const ControlName& name, ControlEvent event) override { model_.Raise(name, event); }

  void OfferDesignValue(const ControlName& name, Property property, PropertyValue value) override {
    if (!AsText(model_.Get(name, property)).empty()) return;
    model_.Set(name, property, std::move(value));
  }

 private:
  // A kind without an adapter is a fault of the adapter table: loud in
  // debug builds, the control left out otherwise.
  const ControlAdapter* Adapter(ControlKind kind) const {
    const ControlAdapter* adapter = adapters_.Find(kind);
    if (!adapter) {
      qCritical("No control adapter for kind %d", static_cast<int>(kind));
      Q_ASSERT_X(false, "ModelWindow", "control kind without an adapter");
    }
    return adapter;
  }

  const ControlAdapter* AdapterOf(const ControlName& name) const {
    if (name == WindowModel::kSelf) return Adapter(ControlKind::Window);
    const ControlDesign* design = model_.Find(name);
    return design ? Adapter(design->kind) : nullptr;
  }

  // Containers are built before what they hold, whatever the design order.
  QObject* Create(const ControlName& name) {
    if (QObject* existing = Object(name)) return existing;
    const ControlDesign* design = model_.Find(name);
    const ControlAdapter* adapter = design ? Adapter(design->kind) : nullptr;
    if (!adapter) return nullptr;
    ControlAdapter::Place place{&window_, {}};
    if (!design->container.empty()) {
      if (QObject* container = Create(design->container)) {
        if (auto inner = AdapterOf(design->container)->ContainerPlace(container, design->page))
          place = *inner;
      }
    }
    QObject* object = adapter->Create(*design, place, *this);
    if (!object) {
      qCritical("A control of kind %d cannot be built", static_cast<int>(design->kind));
      Q_ASSERT_X(false, "ModelWindow", "control kind that cannot be built");
      return nullptr;
    }
    objects_[design->name] = object;
    return object;
  }

  void ApplyAll() {
    Apply(WindowModel::kSelf, {PropertyId::Title});
    for (const ControlDesign& c : model_.design().controls) {
      for (PropertyId id : kShownProperties) Apply(c.name, {id});
      for (int i = 0; i < static_cast<int>(c.part_widths.size()); ++i)
        Apply(c.name, {PropertyId::PartText, i});
    }
  }

  void Flush() {
    for (const auto& [name, property] : changes_->Take()) Apply(name, property);
  }

  void Apply(const ControlName& name, Property property) {
    // A window is first shown by the window system (Open); after that the
    // model shows and hides it.
    if (name == WindowModel::kSelf && property.id == PropertyId::Visible && !opened_) return;
    QObject* object = name == WindowModel::kSelf ? &window_ : Object(name);
    const ControlAdapter* adapter = object ? AdapterOf(name) : nullptr;
    if (!adapter) return;
    const bool was_applying = std::exchange(applying_, true);
    adapter->Apply(object, property, model_.Get(name, property));
    applying_ = was_applying;
  }

  ModelWindow& window_;
  WindowModel& model_;
  const ControlAdapters adapters_;
  std::shared_ptr<ModelChangeQueue> changes_;
  int subscription_ = 0;
  std::map<ControlName, QObject*> objects_;
  bool applying_ = false;
  bool opened_ = false;
};

ModelWindow::ModelWindow(WindowModel& model)
    : QWidget(nullptr), impl_(std::make_unique<Impl>(*this, model)) {
  const WindowDesign& design = model.design();
  setObjectName(QString::fromLatin1(design.name.c_str()));
  if (design.resizable)
    resize(ClientSize(design));
  else
    setFixedSize(ClientSize(design));
  move(design.left, design.top);
  if (design.has_background) DesignLook::FillBackground(*this, design.background);
  impl_->Build();
}

ModelWindow::~ModelWindow() {
  impl_->Detach();
  // The controls report to impl_: they go before it does.
  const QObjectList controls = children();
  qDeleteAll(controls);
}

WindowModel& ModelWindow::model() {
  return impl_->model();
}

QSize ModelWindow::ClientSize(const WindowDesign& design) {
  return QSize(design.width - kFrameWidth, design.height - kFrameHeight);
}

QWidget* ModelWindow::Control(const ControlName& name) const {
  return qobject_cast<QWidget*>(impl_->Object(name));
}

void ModelWindow::Open() {
  impl_->Open();
}

void ModelWindow::closeEvent(QCloseEvent* event) {
  // The handler saves state and ends the process; if it returns, the window
  // closes as any window does.
  impl_->Raise(WindowModel::kSelf, ControlEvent::Destroying);
  event->accept();
}

}  // namespace pixora
