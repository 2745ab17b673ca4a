#pragma once
// The X11 class name (WM_CLASS) of one top-level window.

#include <QString>

class QWidget;

namespace pixora {

class X11WindowClass {
 public:
  // Sets instance and class name of `window` to `name`; does nothing on other
  // platforms. Creates the native window if it does not exist yet, so call
  // it before the window is first shown.
  static void Set(QWidget& window, const QString& name);
};

}  // namespace pixora
