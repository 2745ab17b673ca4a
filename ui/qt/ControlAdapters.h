#pragma once
// The table of control adapters: one for every kind of control in the model.

#include <map>
#include <memory>

#include "ui/ControlKind.h"
#include "ui/qt/ControlAdapter.h"

namespace pixora {

class ControlAdapters {
 public:
  ControlAdapters();
  ~ControlAdapters();
  ControlAdapters(const ControlAdapters&) = delete;
  ControlAdapters& operator=(const ControlAdapters&) = delete;

  // The adapter of `kind`; nullptr when the table has none, which is a fault
  // of the table (a kind added to the model without its adapter).
  [[nodiscard]] const ControlAdapter* Find(ControlKind kind) const;

 private:
  std::map<ControlKind, std::unique_ptr<const ControlAdapter>> table_;
};

}  // namespace pixora
