/*
 * Keeps one ModelWindow per window model, keyed by the model's address, and builds it on the first
 * Show. Later Shows reopen the same window.
 */
#include "ui/qt/QtWindowSystem.h"

#include <QGuiApplication>

#include "ui/qt/ModelWindow.h"
#include "ui/qt/X11WindowClass.h"

namespace pixora {

QtWindowSystem::QtWindowSystem() = default;
QtWindowSystem::~QtWindowSystem() = default;

void QtWindowSystem::Show(WindowModel& window) {
  auto& slot = windows_[&window];
  const bool created = !slot;
  if (created) {
    slot = std::make_unique<ModelWindow>(window);
    if (!window.design().class_name.empty())
      X11WindowClass::Set(*slot, QString::fromLatin1(window.design().class_name.c_str()));
    // Created is raised only on the first Show, after the X11 class is set. Every Show then marks
    // the model visible before opening the window.
    window.Raise(WindowModel::kSelf, ControlEvent::Created);
  }
  window.SetBool(WindowModel::kSelf, PropertyId::Visible, true);
  slot->Open();
}

ModelWindow* QtWindowSystem::Find(const WindowModel& window) const {
  auto it = windows_.find(&window);
  return it == windows_.end() ? nullptr : it->second.get();
}

}  // namespace pixora
