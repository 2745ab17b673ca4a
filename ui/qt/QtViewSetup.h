#pragma once
// Application-wide set-up of the Qt view, once after the QApplication exists:
// the design pictures and the fonts for Chinese text.

namespace pixora {

class QtViewSetup {
 public:
  static void Initialise();
};

}  // namespace pixora
