/*
 * Maps each control kind to the program's own name for it, which the settings file uses as a
 * section name.
 */
#include "ui/ControlKind.h"

namespace pixora {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window:
      return "窗口";
    case ControlKind::Label:
      return "标签";
    case ControlKind::TransparentLabel:
      return "透明标签";
    case ControlKind::Button:
      return "按钮";
    case ControlKind::PictureButton:
      return "超级按钮";
    case ControlKind::EditBox:
      return "编辑框";
    case ControlKind::CheckBox:
      return "选择框";
    case ControlKind::GroupBox:
      return "分组框";
    case ControlKind::TabControl:
      return "选择夹";
    case ControlKind::PictureBox:
      return "图片框";
    case ControlKind::StatusBar:
      return "状态条";
    case ControlKind::Timer:
      return "时钟";
  }
  // Reached only for a value outside the listed enumerators, because each enumerator returns
  // above.
  return "";
}

}  // namespace pixora
