#pragma once
// Message boxes on Qt. A box asked for from a worker thread is shown on the
// window thread while the worker waits for it to be closed.

#include "ui/Dialogs.h"

namespace pixora {

class QtDialogs final : public Dialogs {
 public:
  void Information(std::string_view text, std::string_view caption) override;
  [[nodiscard]] DialogAnswer Confirm(std::string_view text, std::string_view caption) override;
};

}  // namespace pixora
