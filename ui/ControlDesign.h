#pragma once
// Design-time description of one unit of a window: what the window tables
// say of a control. The model takes its initial state from it; the view its
// look.

#include <string>
#include <vector>

#include "ui/ControlKind.h"

namespace pixora {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct FontDesign {
  std::string face;  // empty: the view's default face
  int height = 0;    // character height in pixels; 0: the default font
  bool bold = false;
};

// Events a window or control raises; the design tables name which are bound.
enum class ControlEvent { Created, Destroying, Clicked, MousePressed, Tick };

enum class TextAlign { Left, Center };
enum class EditLines { Single, Multi };
enum class PictureLayout { None, LeftOfCaption, AboveCaption };

struct ControlDesign {
  ControlName name;
  ControlKind kind = ControlKind::Label;
  std::string caption;  // caption, or initial content of an edit box
  int left = 0, top = 0, width = 0, height = 0;
  ControlName container;  // empty: the window itself
  int page = 0;           // page of the containing tab control
  bool visible = true;
  bool enabled = true;
  bool checked = false;            // check box
  int interval = 0;                // timer
  std::vector<std::string> pages;  // tab control: page captions
  std::vector<int> part_widths;    // status bar: part widths, -1 for "the rest"
  std::string tooltip;
  FontDesign font;
  bool has_text_colour = false;
  Rgb text_colour;
  bool has_background = false;
  Rgb background;
  TextAlign align = TextAlign::Left;
  EditLines lines = EditLines::Single;
  bool integer_input = false;  // edit box accepting an integer only
  PictureLayout picture_layout = PictureLayout::None;
  std::string picture_resource;  // resource name of a design picture
  bool tab_stop = false;
  std::vector<ControlEvent> events;  // events the design binds to a handler
};

struct WindowDesign {
  std::string name;   // identifies the window to the view
  std::string title;  // initial title
  int left = 0, top = 0, width = 0, height = 0;
  bool resizable = false;
  bool has_background = false;
  Rgb background;
  std::string class_name;               // X11 class name; empty: the program's default
  std::vector<ControlEvent> events;     // window events bound to a handler
  std::vector<ControlDesign> controls;  // in unit order
};

}  // namespace pixora
