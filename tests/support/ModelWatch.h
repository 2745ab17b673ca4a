#pragma once
// Watches a window model from a test: records every text written to its
// controls and waits, woken by the model's change notifications, until a
// condition holds.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/WindowModel.h"

namespace pixora::test {

class ModelWatch {
 public:
  explicit ModelWatch(WindowModel& model);
  ~ModelWatch();
  ModelWatch(const ModelWatch&) = delete;
  ModelWatch& operator=(const ModelWatch&) = delete;

  // True once `condition` holds; false when the deadline passed first.
  [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // Every text written to the control's property, oldest first.
  std::vector<std::string> Texts(const ControlName& name, PropertyId id) const;

 private:
  struct Write {
    ControlName name;
    Property property;
    PropertyValue value;
  };
  WindowModel& model_;
  int subscription_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Write> writes_;
};

}  // namespace pixora::test
