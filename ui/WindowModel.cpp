/*
 * Holds a window's property values in one map keyed by control name, property id and part index,
 * filled from the design at construction and guarded by a single mutex. Set stores a value under
 * the lock, then Notify passes the change to every subscriber after the lock is released. Raise
 * looks up a bound handler under the lock and runs it unlocked. The typed getters and setters and
 * the free ControlRef functions all go through Get and Set.
 */
#include "ui/WindowModel.h"

#include "task/CurrentTask.h"

namespace pixora {

WindowModel::WindowModel(WindowDesign design) : design_(std::move(design)) {
  Initialise();
}

void WindowModel::Initialise() {
  // The window itself is addressed by kSelf, the empty name, and it starts visible whatever the
  // design says.
  values_[{kSelf, PropertyId::Title, 0}] = design_.title;
  values_[{kSelf, PropertyId::Visible, 0}] = true;
  for (const ControlDesign& c : design_.controls) {
    // Every control gets Visible and Enabled entries, and its kind decides which further entries
    // it gets. Get falls back to a default for any key not filled here.
    values_[{c.name, PropertyId::Visible, 0}] = c.visible;
    values_[{c.name, PropertyId::Enabled, 0}] = c.enabled;
    switch (c.kind) {
      case ControlKind::EditBox:
        // An edit box's initial content comes from its design caption.
        values_[{c.name, PropertyId::Content, 0}] = c.caption;
        break;
      case ControlKind::CheckBox:
        values_[{c.name, PropertyId::Checked, 0}] = c.checked;
        values_[{c.name, PropertyId::Caption, 0}] = c.caption;
        break;
      case ControlKind::TabControl:
        // Tab controls always start on page 0; no page is taken from the design.
        values_[{c.name, PropertyId::CurrentPage, 0}] = 0;
        break;
      case ControlKind::Timer:
        values_[{c.name, PropertyId::Interval, 0}] = c.interval;
        break;
      case ControlKind::PictureBox:
        values_[{c.name, PropertyId::Picture, 0}] = std::string();
        values_[{c.name, PropertyId::Tag, 0}] = std::string();
        break;
      case ControlKind::StatusBar:
        // Adds one empty PartText entry per design part width, indexed from 0, so part_widths {99,
        // 200, -1} gives indices 0, 1 and 2.
        for (int i = 0; i < static_cast<int>(c.part_widths.size()); ++i)
          values_[{c.name, PropertyId::PartText, i}] = std::string();
        break;
      default:
        // Labels, buttons, picture buttons, group boxes and any other kind not handled above keep
        // their caption here. A timer gets only Interval.
        values_[{c.name, PropertyId::Caption, 0}] = c.caption;
        break;
    }
  }
}

// Linear search over the design controls. No lock is taken because no method here changes design_
// after construction.
const ControlDesign* WindowModel::Find(const ControlName& name) const {
  for (const ControlDesign& c : design_.controls)
    if (c.name == name) return &c;
  return nullptr;
}

ControlRef WindowModel::Ref(const ControlName& name) const {
  const ControlDesign* c = Find(name);
  // An unknown name gives a ref of kind Window. Its window pointer is still set, so reads through
  // it return defaults.
  return {const_cast<WindowModel*>(this), name, c ? c->kind : ControlKind::Window};
}

PropertyValue WindowModel::Get(const ControlName& name, Property property) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find({name, property.id, property.index});
  if (it != values_.end()) return it->second;
  // Unset keys fall back by property: false for the boolean properties, 0 for page and interval,
  // and empty text for all others.
  switch (property.id) {
    case PropertyId::Visible:
    case PropertyId::Enabled:
    case PropertyId::Checked:
      return false;
    case PropertyId::CurrentPage:
    case PropertyId::Interval:
      return 0;
    default:
      return std::string();
  }
}

void WindowModel::Set(const ControlName& name, Property property, PropertyValue value) {
  // Checked before locking, so a write from a task asked to stop neither changes the value nor
  // notifies listeners.
  if (CurrentTask::StopRequested()) return;
  {
    std::lock_guard lock(mutex_);
    values_[{name, property.id, property.index}] = std::move(value);
  }
  // Notification runs after the lock is released, so a listener may call Get or Set without
  // deadlocking on the same mutex.
  Notify(name, property);
}

void WindowModel::Notify(const ControlName& name, Property property) {
  // Listeners are copied under the lock and called outside it, so one that unsubscribes during a
  // call still receives this change.
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, listener] : listeners_) listeners.push_back(listener);
  }
  for (auto& listener : listeners) listener(name, property);
}

std::string WindowModel::GetText(const ControlName& name, PropertyId id) const {
  PropertyValue v = Get(name, {id});
  // A value of another alternative, such as an int stored under a text property, reads as empty.
  // GetBool and GetInt likewise give false and 0.
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

bool WindowModel::GetBool(const ControlName& name, PropertyId id) const {
  PropertyValue v = Get(name, {id});
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return false;
}

int WindowModel::GetInt(const ControlName& name, PropertyId id) const {
  PropertyValue v = Get(name, {id});
  if (auto* i = std::get_if<int>(&v)) return *i;
  return 0;
}

void WindowModel::SetText(const ControlName& name, PropertyId id, std::string value) {
  Set(name, {id}, std::move(value));
}
void WindowModel::SetBool(const ControlName& name, PropertyId id, bool value) {
  Set(name, {id}, value);
}
void WindowModel::SetInt(const ControlName& name, PropertyId id, int value) {
  Set(name, {id}, value);
}

std::vector<ControlRef> WindowModel::Enumerate(ControlKind kind) const {
  std::vector<ControlRef> out;
  for (const ControlDesign& c : design_.controls)
    if (c.kind == kind) out.push_back({const_cast<WindowModel*>(this), c.name, c.kind});
  return out;
}

int WindowModel::Subscribe(Listener listener) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1 with each subscription.
  int id = next_listener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void WindowModel::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

void WindowModel::SetHandler(const ControlName& name, ControlEvent event, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[{name, event}] = std::move(handler);
}

bool WindowModel::Raise(const ControlName& name, ControlEvent event) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find({name, event});
    // An entry holding an empty function counts as unbound, and the call returns false.
    if (it == handlers_.end() || !it->second) return false;
    handler = it->second;
  }
  // The handler runs on the raising thread outside the lock, so it may read and write properties.
  handler();
  return true;
}

PropertyValue GetProperty(const ControlRef& control, Property property) {
  // A ref with no window reads as empty text whatever the property asked for, and SetProperty
  // ignores it.
  if (!control.window) return std::string();
  return control.window->Get(control.name, property);
}

void SetProperty(const ControlRef& control, Property property, PropertyValue value) {
  if (control.window) control.window->Set(control.name, property, std::move(value));
}

std::vector<ControlRef> EnumerateControls(const WindowModel& window, ControlKind kind) {
  return window.Enumerate(kind);
}

}  // namespace pixora
