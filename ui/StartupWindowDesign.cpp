/*
 * Builds the start-up window's design data: a resizable white window whose three-page tab control
 * holds notices, a disclaimer and picture controls, with two picture buttons above it, a
 * one-second timer, a status bar and a thin grey label. Controls on the tab name it as their
 * container and pick a page by its 0-based index. Controls with no container sit on the window
 * itself.
 */
#include "ui/StartupWindowDesign.h"

namespace pixora {
namespace {

// Container name for the tab-hosted controls. It must equal the tab control's own name further
// down, because the link is made by name only.
constexpr const char* kTab = "选择夹1";
// Face shared by the picture-button fonts; labels that leave the face empty get the view's default
// face.
constexpr const char* kFace = "微软雅黑";
// Text colour of the three grey notice labels; it takes effect only where has_text_colour is set.
constexpr Rgb kGrey{96, 96, 96};

// Disclaimer shown on page 2, the third tab page. Its lines are separated by CR LF, with a blank
// line before the closing request.
constexpr const char* kDisclaimerText =
    "免责声明：\r\n"
    "  1、本软件是本人在业余时间开发的一款安全，绿色产品；\r\n"
    "  2、本软件只供技术交流研究使用，利用本软件下载、生成的任何内容，和本工作室无关；\r\n"
    "  3、本软件绝对不针对任何一家平台，如果有人利用软件用于非法用途，"
    "本工作室将保留追究其民事以及刑事责任的权利；\r\n"
    "  4、因使用本软件而引起的任何意外、疏忽、合约毁坏、诽谤、版权或知识产权侵犯及其所造成的"
    "任何损失，本工作室概不负责，亦概不承担任何民事或者刑事法律责任；\r\n"
    "  5、本软件只要在官网下载，我们保证无任何病毒和恶意代码，如果360或者其他工具提示病毒，"
    "是杀毒软件误报，添加信任或者关闭杀毒软件即可。如果确实担心，可以联系客服，"
    "我们提交给杀毒软件厂商解除报毒。\r\n"
    "  6、以上内容，本工作室保留最终解释权。\r\n"
    "\r\n"
    "如果您已认真阅读并同意以上内容，请点击“确定”，否则请删除与本软件相关的所有资源。";

}  // namespace

// Builds a fresh design on each call and returns it by value. The designated initializers below
// must follow ControlDesign's member order, and each field left out keeps its default: visible,
// enabled, unchecked and no events bound.
WindowDesign StartupWindowDesign() {
  using K = ControlKind;
  using E = ControlEvent;
  WindowDesign w;
  // Name by which the view identifies this window.
  w.name = "startup";
  w.left = 50;
  w.top = 50;
  w.width = 916;
  w.height = 700;
  w.resizable = true;
  // The background colour below is used only because this flag is set; an Rgb left alone is black.
  w.has_background = true;
  w.background = {255, 255, 255};
  w.class_name = "velmosoft";
  // Window events bound to a handler: creation and the start of destruction.
  w.events = {E::Created, E::Destroying};
  // Units stay in the order listed, so the tab control comes after the controls it contains, and a
  // container may be named before its own entry. The part widths {99, 200, -1} give the status bar
  // three parts, and the last part takes the remaining width. The timer's 1000 ms interval seeds
  // the model's Interval property. The picture button with visible = false starts hidden.
  w.controls = {
      {.name = "超级按钮_创建快捷方式",
       .kind = K::PictureButton,
       .caption = "创建桌面快捷方式",
       .left = 608,
       .top = 360,
       .width = 210,
       .height = 32,
       .container = kTab,
       .page = 0,
       .tooltip = "在桌面创建快捷方式",
       .font = {.face = kFace, .height = 20},
       .picture_layout = PictureLayout::LeftOfCaption,
       .picture_resource = "shortcut.png",
       .tab_stop = true,
       .events = {E::Clicked}},
      {.name = "图片框_广告",
       .kind = K::PictureBox,
       .left = 31,
       .top = 405,
       .width = 720,
       .height = 100,
       .container = kTab,
       .page = 0,
       .has_background = true,
       .background = {255, 255, 255},
       .events = {E::MousePressed}},
      {.name = "透明标签_公告3",
       .kind = K::TransparentLabel,
       .caption = "请暂时联系客服处理问题，常见帮助内容正在不断的补充中。",
       .left = 32,
       .top = 104,
       .width = 488,
       .height = 192,
       .container = kTab,
       .page = 1,
       .font = {.height = 14},
       .has_text_colour = true,
       .text_colour = kGrey},
      {.name = "透明标签_使用说明",
       .kind = K::TransparentLabel,
       .caption = kDisclaimerText,
       .left = 40,
       .top = 40,
       .width = 736,
       .height = 424,
       .container = kTab,
       .page = 2,
       .font = {.height = 21},
       .has_text_colour = true,
       .text_colour = kGrey},
      {.name = "图片框_logo图标",
       .kind = K::PictureBox,
       .left = 64,
       .top = 24,
       .width = 40,
       .height = 40,
       .container = kTab,
       .page = 0,
       .picture_resource = "logo.png"},
      {.name = "透明标签_更新",
       .kind = K::TransparentLabel,
       .caption = "建议不要把软件放在C盘或者桌面，可以避免80%的软件异常",
       .left = 58,
       .top = 224,
       .width = 304,
       .height = 96,
       .container = kTab,
       .page = 0,
       .font = {.height = 19},
       .has_text_colour = true,
       .text_colour = {255, 0, 0}},
      {.name = "超级按钮_打开",
       .kind = K::PictureButton,
       .caption = "打开最新版",
       .left = 42,
       .top = 328,
       .width = 320,
       .height = 58,
       .container = kTab,
       .page = 0,
       .visible = false,
       .font = {.face = kFace, .height = 20, .bold = true},
       .tab_stop = true,
       .events = {E::Clicked}},
      {.name = "透明标签3",
       .kind = K::TransparentLabel,
       .caption = "软件公告",
       .left = 464,
       .top = 40,
       .width = 352,
       .height = 32,
       .container = kTab,
       .page = 0,
       .font = {.height = 21, .bold = true},
       .has_text_colour = true,
       .text_colour = kGrey},
      {.name = "帮助教程",
       .kind = K::PictureButton,
       .caption = "帮助教程",
       .left = 479,
       .top = 8,
       .width = 80,
       .height = 80,
       .font = {.face = kFace, .height = 16, .bold = true},
       .picture_layout = PictureLayout::AboveCaption,
       .picture_resource = "help.png",
       .tab_stop = true,
       .events = {E::Clicked}},
      {.name = "关闭软件",
       .kind = K::PictureButton,
       .caption = "关闭软件",
       .left = 700,
       .top = 8,
       .width = 80,
       .height = 80,
       .font = {.face = kFace, .height = 16, .bold = true},
       .picture_layout = PictureLayout::AboveCaption,
       .picture_resource = "close.png",
       .tab_stop = true,
       .events = {E::Clicked}},
      {.name = "选择夹1",
       .kind = K::TabControl,
       .left = 32,
       .top = 96,
       .width = 856,
       .height = 527,
       .pages = {"软件首页", "帮助和售后", "免责声明"}},
      {.name = "时钟1", .kind = K::Timer, .interval = 1000, .events = {E::Tick}},
      {.name = "状态条1",
       .kind = K::StatusBar,
       .left = 0,
       .top = 498,
       .width = 971,
       .height = 20,
       .part_widths = {99, 200, -1}},
      {.name = "标签1",
       .kind = K::Label,
       .left = 0,
       .top = 0,
       .width = 1032,
       .height = 1,
       .has_background = true,
       .background = {192, 192, 192}},
  };
  return w;
}

}  // namespace pixora
