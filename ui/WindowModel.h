#pragma once
// Plain C++ model of one window: its controls' properties and bound events.
// Property reads and writes are safe from any thread and complete when the
// call returns; the view subscribes to changes and mirrors them on the window
// thread. A write made by a task that was asked to stop is dropped.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "ui/ControlDesign.h"
#include "ui/ControlKind.h"

namespace pixora {

using PropertyValue = std::variant<std::string, bool, int>;

class WindowModel;

// Names one control: its window, its name and its kind.
struct ControlRef {
  WindowModel* window = nullptr;
  ControlName name;
  ControlKind kind = ControlKind::Label;
};

class WindowModel {
 public:
  // The name that addresses the window itself (title, visible, created and
  // being-destroyed events).
  static inline const ControlName kSelf{};

  explicit WindowModel(WindowDesign design);
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  const WindowDesign& design() const { return design_; }
  const ControlDesign* Find(const ControlName& name) const;
  ControlRef Ref(const ControlName& name) const;

  PropertyValue Get(const ControlName& name, Property property) const;
  void Set(const ControlName& name, Property property, PropertyValue value);

  std::string GetText(const ControlName& name, PropertyId id) const;
  bool GetBool(const ControlName& name, PropertyId id) const;
  int GetInt(const ControlName& name, PropertyId id) const;
  void SetText(const ControlName& name, PropertyId id, std::string value);
  void SetBool(const ControlName& name, PropertyId id, bool value);
  void SetInt(const ControlName& name, PropertyId id, int value);

  // Controls of one kind in unit order (hidden and disabled ones included).
  std::vector<ControlRef> Enumerate(ControlKind kind) const;

  using Listener = std::function<void(const ControlName&, Property)>;
  // Called after every change, on the writing thread, outside the model's lock.
  int Subscribe(Listener listener);
  void Unsubscribe(int id);

  using Handler = std::function<void()>;
  void SetHandler(const ControlName& name, ControlEvent event, Handler handler);
  // Runs the bound handler, if any; true when one ran.
  bool Raise(const ControlName& name, ControlEvent event);

 private:
  struct Key {
    ControlName name;
    PropertyId id;
    int index;
    auto operator<=>(const Key&) const = default;
  };
  void Initialise();
  void Notify(const ControlName& name, Property property);

  WindowDesign design_;
  mutable std::mutex mutex_;
  std::map<Key, PropertyValue> values_;
  std::map<int, Listener> listeners_;
  int next_listener_ = 1;
  std::map<std::pair<ControlName, ControlEvent>, Handler> handlers_;
};

PropertyValue GetProperty(const ControlRef& control, Property property);
void SetProperty(const ControlRef& control, Property property, PropertyValue value);
std::vector<ControlRef> EnumerateControls(const WindowModel& window, ControlKind kind);

}  // namespace pixora
