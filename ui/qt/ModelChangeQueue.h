#pragma once
// Carries model changes from any thread to the window thread. Changes are
// collected and shown in one pass that reads the model's current values, so a
// burst of writes (pictures above all) ends in the newest value only.

#include <QObject>
#include <functional>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/WindowModel.h"

namespace pixora {

class ModelChangeQueue {
 public:
  // `flush` runs on the thread of `receiver`, which outlives the queue or
  // detaches it first.
  ModelChangeQueue(QObject* receiver, std::function<void()> flush);

  // Any thread. On the receiver's thread the change is flushed before the
  // call returns; from other threads one flush is posted for a burst.
  void Changed(const ControlName& name, Property property);
  // The changes since the last call, each once, in a fixed order.
  std::vector<std::pair<ControlName, Property>> Take();
  // No flush runs after this returns.
  void Detach();

 private:
  std::mutex mutex_;
  QObject* receiver_;
  std::function<void()> flush_;
  std::set<std::tuple<ControlName, PropertyId, int>> dirty_;
  bool posted_ = false;
};

}  // namespace pixora
