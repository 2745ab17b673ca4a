// What the rest of the program relies on in the two window designs: the
// controls its code addresses by name exist with the kind it treats them as,
// names identify one control each, and the captions that carry state start at
// rest. The layout itself is the designs' business and is not repeated here.

#include <gtest/gtest.h>

#include <set>

#include "ui/MainControls.h"
#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/WindowModel.h"

namespace pixora {
namespace {

namespace mc = main_controls;
using K = ControlKind;

struct Addressed {
  ControlName name;
  ControlKind kind;
};

// Every control named in ui/MainControls.h, with the kind the buttons, the
// controller and the collections read and write it as.
const std::vector<Addressed>& MainControlsInCode() {
  static const std::vector<Addressed> controls = {
      {mc::kSaveFolder, K::EditBox},         {mc::kPreviewSwitch, K::CheckBox},
      {mc::kPreviewBox, K::PictureBox},      {mc::kSearchWords, K::EditBox},
      {mc::kWordCount, K::EditBox},          {mc::kSearchStatus, K::Label},
      {mc::kAlbumAddresses, K::EditBox},     {mc::kPageCount, K::EditBox},
      {mc::kAlbumStatus, K::Label},          {mc::kBigHeadSwitch, K::CheckBox},
      {mc::kPhotoStatus, K::Label},          {mc::kPhotoButton, K::Button},
      {mc::kKeywordButton, K::Button},       {mc::kAlbumsButton, K::Button},
      {mc::kRandomWordsButton, K::Button},   {mc::kSaveSettingsButton, K::Button},
      {mc::kSampleLibraryButton, K::Button},
  };
  return controls;
}

// The start-up window's controls that app/Application.cpp names.
const std::vector<Addressed>& StartupControlsInCode() {
  static const std::vector<Addressed> controls = {
      {"时钟1", K::Timer},
      {"透明标签3", K::TransparentLabel},
      {"选择夹1", K::TabControl},
      {"关闭软件", K::PictureButton},
      {"帮助教程", K::PictureButton},
  };
  return controls;
}

// Handlers, property writes and the settings file all key on the name: a
// second control of the same name would be unreachable. The view builds a
// widget per kind and the settings file names its sections after the kind.
TEST(WindowDesigns, NamesAreUniqueAndEveryControlHasAKnownKind) {
  for (const WindowDesign& design : {MainWindowDesign(), StartupWindowDesign()}) {
    SCOPED_TRACE(design.name);
    std::set<ControlName> seen;
    for (const ControlDesign& c : design.controls) {
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(c.name.empty()) << "the empty name addresses the window itself";
      EXPECT_TRUE(seen.insert(c.name).second) << "name used twice";
      EXPECT_NE(c.kind, K::Window);
      EXPECT_FALSE(KindName(c.kind).empty());
    }
  }
}

// The settings file keeps each kind in a section named after it: two kinds
// sharing a name would mix edit box contents with check box states.
TEST(ControlKind, EveryKindHasANameOfItsOwn) {
  std::set<std::string_view> names;
  for (int k = static_cast<int>(K::Window); k <= static_cast<int>(K::Timer); ++k) {
    const std::string_view name = KindName(static_cast<ControlKind>(k));
    EXPECT_FALSE(name.empty()) << k;
    EXPECT_TRUE(names.insert(name).second) << k;
  }
}

// A write to a name the design lacks goes nowhere and a handler bound to it
// never runs, so each of these would fail silently.
TEST(WindowDesigns, EveryControlTheCodeAddressesExistsWithItsKind) {
  const struct {
    WindowDesign design;
    const std::vector<Addressed>& controls;
  } windows[] = {{MainWindowDesign(), MainControlsInCode()},
                 {StartupWindowDesign(), StartupControlsInCode()}};
  for (const auto& window : windows) {
    const WindowModel model{WindowDesign(window.design)};
    for (const Addressed& a : window.controls) {
      SCOPED_TRACE(window.design.name + ": " + a.name);
      const ControlDesign* control = model.Find(a.name);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->kind, a.kind);
    }
  }
}

// Each collection's controls sit on its own tab, whose status line shows its
// progress; the save folder, the preview and "保存配置" are shared below the tabs.
TEST(WindowDesigns, EachCollectionKeepsItsControlsOnItsTab) {
  const WindowModel main(MainWindowDesign());
  // The tab page a control finally sits on, through group boxes; -1 outside the tabs.
  auto page_of = [&](const ControlName& name) {
    const ControlDesign* c = main.Find(name);
    for (int depth = 0; c && !c->container.empty() && depth < 8; ++depth) {
      const ControlDesign* parent = main.Find(c->container);
      if (parent && parent->kind == K::TabControl) return c->page;
      c = parent;
    }
    return -1;
  };
  const struct {
    ControlName name;
    int page;
  } cases[] = {
      {mc::kSearchWords, 0},   {mc::kWordCount, 0},         {mc::kSearchStatus, 0},
      {mc::kKeywordButton, 0}, {mc::kRandomWordsButton, 0}, {mc::kAlbumAddresses, 1},
      {mc::kPageCount, 1},     {mc::kAlbumStatus, 1},       {mc::kAlbumsButton, 1},
      {mc::kBigHeadSwitch, 2}, {mc::kPhotoStatus, 2},       {mc::kPhotoButton, 2},
      {mc::kSaveFolder, -1},   {mc::kPreviewSwitch, -1},    {mc::kSaveSettingsButton, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(page_of(c.name), c.page) << c.name;
}

// The task buttons tell running from resting by their caption, the start-up
// sequence waits for the timer's first tick, and the help button turns to
// the second page of the start-up window's tabs.
TEST(WindowDesigns, StateCarriedByTheDesignStartsAtRest) {
  const WindowModel main(MainWindowDesign());
  EXPECT_EQ(main.GetText(mc::kKeywordButton, PropertyId::Caption), "开始下载");
  EXPECT_EQ(main.GetText(mc::kPhotoButton, PropertyId::Caption), "开始提取");

  const WindowModel startup(StartupWindowDesign());
  EXPECT_GT(startup.GetInt("时钟1", PropertyId::Interval), 0);
  EXPECT_GE(startup.Find("选择夹1")->pages.size(), 2u);
}

// Every container a control names exists and is a tab control or a group
// box, the page lies within the tab control's pages, and tab stops follow the
// kinds.
TEST(WindowDesigns, ContainersAndTabStopsAreConsistent) {
  for (const WindowDesign& design : {MainWindowDesign(), StartupWindowDesign()}) {
    SCOPED_TRACE(design.name);
    const WindowModel model{WindowDesign(design)};
    for (const ControlDesign& c : design.controls) {
      SCOPED_TRACE(c.name);
      if (!c.container.empty()) {
        const ControlDesign* parent = model.Find(c.container);
        ASSERT_NE(parent, nullptr);
        if (parent->kind == K::TabControl) {
          EXPECT_GE(c.page, 0);
          EXPECT_LT(c.page, static_cast<int>(parent->pages.size()));
        } else {
          EXPECT_EQ(parent->kind, K::GroupBox);
        }
      }
      const bool focusable = c.kind == K::Button || c.kind == K::CheckBox || c.kind == K::EditBox ||
                             c.kind == K::PictureButton;
      EXPECT_EQ(c.tab_stop, focusable);
    }
  }
}

}  // namespace
}  // namespace pixora
