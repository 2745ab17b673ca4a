#include <gtest/gtest.h>

#include <set>

#include "ui/MainWindowDesign.h"
#include "ui/StartupWindowDesign.h"
#include "ui/WindowModel.h"

namespace pixora {
namespace {

std::vector<ControlName> Names(const std::vector<ControlRef>& refs) {
  std::vector<ControlName> names;
  for (const ControlRef& r : refs) names.push_back(r.name);
  return names;
}

TEST(WindowDesigns, MainWindowEditBoxesEnumerateInUnitOrder) {
  WindowModel main(MainWindowDesign());
  EXPECT_EQ(Names(EnumerateControls(main, ControlKind::EditBox)),
            (std::vector<ControlName>{"编辑框_目录", "编辑框_关键词个数", "编辑框_采集页数",
                                      "编辑框_360图片网址", "编辑框_搜索词"}));
  EXPECT_EQ(Names(EnumerateControls(main, ControlKind::CheckBox)),
            (std::vector<ControlName>{"选择框_下载大头像", "选择框_预览图片"}));
}

TEST(WindowDesigns, InitialStatesMatchTheDesign) {
  WindowModel main(MainWindowDesign());
  EXPECT_EQ(main.GetText("按钮_关键词下载", PropertyId::Caption), "开始下载");
  EXPECT_EQ(main.GetText("按钮_开始提取", PropertyId::Caption), "开始提取");
  EXPECT_EQ(main.GetText("编辑框_采集页数", PropertyId::Content), "1000");
  EXPECT_EQ(main.GetText("编辑框_关键词个数", PropertyId::Content), "300");
  EXPECT_TRUE(main.GetBool("选择框_预览图片", PropertyId::Checked));
  EXPECT_FALSE(main.GetBool("选择框_下载大头像", PropertyId::Checked));
  EXPECT_EQ(main.GetInt("选择夹1", PropertyId::CurrentPage), 0);
  const std::string text = main.GetText("标签3", PropertyId::Caption);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "当你使用酷狗播放音乐的时候，");
  EXPECT_EQ(text.size() - text.rfind("\r\n\r\n"),
            std::string("\r\n\r\n请根据你的需要筛选合适的使用。").size());

  WindowModel startup(StartupWindowDesign());
  EXPECT_EQ(startup.GetInt("时钟1", PropertyId::Interval), 1000);
  EXPECT_FALSE(startup.GetBool("超级按钮_打开", PropertyId::Visible));
  EXPECT_EQ(startup.design().class_name, "velmosoft");
  EXPECT_EQ(startup.Find("状态条1")->part_widths, (std::vector<int>{99, 200, -1}));
  const std::string disclaimer = startup.GetText("透明标签_使用说明", PropertyId::Caption);
  EXPECT_EQ(disclaimer.rfind("免责声明：\r\n  1、", 0), 0u);
  EXPECT_NE(disclaimer.find("\r\n\r\n如果您已认真阅读并同意以上内容，请点击“确定”"),
            std::string::npos);
}

// Every container a control names exists, is a tab control or group box, and
// the page lies within the tab control's pages; names are unique; tab stops
// follow the kinds.
TEST(WindowDesigns, ContainersNamesAndTabStopsAreConsistent) {
  for (const WindowDesign& design : {MainWindowDesign(), StartupWindowDesign()}) {
    SCOPED_TRACE(design.name);
    WindowModel model{WindowDesign(design)};
    std::set<ControlName> seen;
    for (const ControlDesign& c : design.controls) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(seen.insert(c.name).second);
      if (!c.container.empty()) {
        const ControlDesign* parent = model.Find(c.container);
        ASSERT_NE(parent, nullptr);
        if (parent->kind == ControlKind::TabControl)
          EXPECT_LT(c.page, static_cast<int>(parent->pages.size()));
        else
          EXPECT_EQ(parent->kind, ControlKind::GroupBox);
      }
      const bool focusable = c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox ||
                             c.kind == ControlKind::EditBox || c.kind == ControlKind::PictureButton;
      EXPECT_EQ(c.tab_stop, focusable);
    }
  }
}

}  // namespace
}  // namespace pixora
