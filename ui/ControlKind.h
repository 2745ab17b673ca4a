#pragma once

#include <string>
#include <string_view>

namespace pixora {

// Design-time name of a control, unique within its window (GBK text).
using ControlName = std::string;

enum class ControlKind {
  Window,
  Label,
  TransparentLabel,
  Button,
  PictureButton,
  EditBox,
  CheckBox,
  GroupBox,
  TabControl,
  PictureBox,
  StatusBar,
  Timer,
};

// The kind's name inside the program ("标签", "编辑框", ...); the settings
// file uses it as section name.
std::string_view KindName(ControlKind kind);

enum class PropertyId {
  Title,        // window: text
  Visible,      // window, transparent label, picture button: bool
  Enabled,      // any control: bool
  Content,      // edit box: text, lines separated by CR LF
  Caption,      // label, transparent label, button, picture button, check box, group box: text
  Checked,      // check box: bool
  Picture,      // picture box: encoded image bytes
  Tag,          // picture box: text
  CurrentPage,  // tab control: int, 0-based
  Interval,     // timer: int, milliseconds
  PartText,     // status bar: text of part `index`
};

struct Property {
  PropertyId id;
  int index = 0;  // part index of PartText
  friend bool operator==(const Property&, const Property&) = default;
};

}  // namespace pixora
