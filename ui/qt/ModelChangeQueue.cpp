#include "ui/qt/ModelChangeQueue.h"

#include <QThread>

namespace pixora {

ModelChangeQueue::ModelChangeQueue(QObject* receiver, std::function<void()> flush)
    : receiver_(receiver), flush_(std::move(flush)) {}

void ModelChangeQueue::Changed(const ControlName& name, Property property) {
  bool flush_here = false;
  {
    std::lock_guard lock(mutex_);
    if (!receiver_) return;
    dirty_.insert({name, property.id, property.index});
    if (receiver_->thread() == QThread::currentThread()) {
      // A write on the window thread is shown before the writer goes on.
      // The receiver cannot go away meanwhile: only this thread destroys it.
      flush_here = true;
    } else if (!posted_) {
      posted_ = true;
      // The receiver cannot be destroyed while the lock is held (Detach waits).
      QMetaObject::invokeMethod(receiver_, flush_, Qt::QueuedConnection);
    }
  }
  if (flush_here) flush_();
}

std::vector<std::pair<ControlName, Property>> ModelChangeQueue::Take() {
  std::set<std::tuple<ControlName, PropertyId, int>> taken;
  {
    std::lock_guard lock(mutex_);
    posted_ = false;
    taken = std::exchange(dirty_, {});
  }
  std::vector<std::pair<ControlName, Property>> changes;
  changes.reserve(taken.size());
  for (const auto& [name, id, index] : taken) changes.push_back({name, {id, index}});
  return changes;
}

void ModelChangeQueue::Detach() {
  std::lock_guard lock(mutex_);
  receiver_ = nullptr;
}

}  // namespace pixora
