#include "tests/support/ModelWatch.h"

namespace pixora::test {

ModelWatch::ModelWatch(WindowModel& model) : model_(model) {
  subscription_ = model_.Subscribe([this](const ControlName& name, Property property) {
    PropertyValue value = model_.Get(name, property);
    // Notified under the lock: a waiter that wakes may end the watch at once.
    std::lock_guard lock(mutex_);
    writes_.push_back({name, property, std::move(value)});
    changed_.notify_all();
  });
}

ModelWatch::~ModelWatch() {
  model_.Unsubscribe(subscription_);
}

bool ModelWatch::WaitUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, deadline, [&] {
    // The condition reads the model, whose own lock is never held while it
    // notifies us, so reading it under ours cannot deadlock.
    return condition();
  });
}

std::vector<std::string> ModelWatch::Texts(const ControlName& name, PropertyId id) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const Write& w : writes_)
    if (w.name == name && w.property.id == id)
      if (const auto* text = std::get_if<std::string>(&w.value)) texts.push_back(*text);
  return texts;
}

}  // namespace pixora::test
