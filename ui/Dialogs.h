#pragma once
// Message boxes as the program's code asks for them. The Qt view implements
// it; a box asked for from a worker thread is shown on the window thread while
// the worker waits for the answer.

#include <string_view>

namespace pixora {

enum class DialogAnswer { Ok, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An information box with an OK button (GBK texts).
  virtual void Information(std::string_view text, std::string_view caption) = 0;
  // A question with OK and Cancel; closing the box counts as Cancel.
  [[nodiscard]] virtual DialogAnswer Confirm(std::string_view text, std::string_view caption) = 0;
};

}  // namespace pixora
