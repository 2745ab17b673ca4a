/*
 * Exercises WindowModel on a small four-control design. It covers state taken from the design,
 * reads of names the design lacks, raising events to bound handlers, and subscribing and
 * unsubscribing listeners. It also covers writes from another thread, which the next read sees and
 * subscribers hear. Last, it checks that writes made under a CurrentTask scope are dropped once
 * that scope's stop state has a stop requested.
 */
#include "ui/WindowModel.h"

#include <gtest/gtest.h>

#include <thread>

#include "task/CurrentTask.h"

namespace pixora {
namespace {

// Two edit boxes with a label between them, so enumeration by kind can be checked to keep design
// order; the first edit box's design caption is read back as its Content.
WindowDesign SmallWindow() {
  WindowDesign design;
  design.name = "test";
  design.title = "标题";
  design.controls = {
      {.name = "编辑框_a", .kind = ControlKind::EditBox, .caption = "300"},
      {.name = "标签1", .kind = ControlKind::Label, .caption = "个"},
      {.name = "编辑框_b", .kind = ControlKind::EditBox},
      {.name = "选择框_c", .kind = ControlKind::CheckBox, .checked = true},
  };
  return design;
}

TEST(WindowModel, StartsFromDesignStateAndEnumeratesInUnitOrder) {
  WindowModel model(SmallWindow());
  EXPECT_EQ(model.GetText(WindowModel::kSelf, PropertyId::Title), "标题");
  EXPECT_EQ(model.GetText("编辑框_a", PropertyId::Content), "300");
  EXPECT_EQ(model.GetText("标签1", PropertyId::Caption), "个");
  EXPECT_TRUE(model.GetBool("选择框_c", PropertyId::Checked));
  // Enumeration filters by kind, keeps design order and gives each entry a pointer back to its
  // model.
  auto edits = EnumerateControls(model, ControlKind::EditBox);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].name, "编辑框_a");
  EXPECT_EQ(edits[1].name, "编辑框_b");
  EXPECT_EQ(edits[1].window, &model);
}

// Code that reads a control the design lacks gets nothing rather than a
// ticked box or a stale value.
TEST(WindowModel, UnknownControlsReadAsEmpty) {
  WindowModel model(SmallWindow());
  EXPECT_FALSE(model.GetBool("选择框_x", PropertyId::Checked));
  EXPECT_FALSE(model.GetBool("选择框_x", PropertyId::Visible));
  EXPECT_EQ(model.GetText("标签_x", PropertyId::Caption), "");
  EXPECT_EQ(model.GetInt("时钟_x", PropertyId::Interval), 0);
}

TEST(WindowModel, RaiseRunsTheBoundHandlerAndSaysWhetherOneRan) {
  WindowModel model(SmallWindow());
  int clicks = 0;
  model.SetHandler("标签1", ControlEvent::Clicked, [&] { ++clicks; });
  // An empty function counts as no handler, so Raise reports false for it as for an unbound event.
  model.SetHandler("编辑框_a", ControlEvent::Clicked, {});
  EXPECT_TRUE(model.Raise("标签1", ControlEvent::Clicked));
  EXPECT_FALSE(model.Raise("标签1", ControlEvent::MousePressed));
  EXPECT_FALSE(model.Raise("编辑框_a", ControlEvent::Clicked));  // bound to nothing
  EXPECT_FALSE(model.Raise("编辑框_b", ControlEvent::Clicked));
  EXPECT_EQ(clicks, 1);
}

TEST(WindowModel, UnsubscribedListenersHearNothingMore) {
  WindowModel model(SmallWindow());
  int heard = 0;
  const int id = model.Subscribe([&](const ControlName&, Property) { ++heard; });
  model.SetText("标签1", PropertyId::Caption, "one");
  model.Unsubscribe(id);
  model.SetText("标签1", PropertyId::Caption, "two");
  EXPECT_EQ(heard, 1);
}

TEST(WindowModel, WriteFromAnotherThreadIsSeenAtOnceAndNotified) {
  WindowModel model(SmallWindow());
  std::vector<ControlName> changed;
  model.Subscribe([&](const ControlName& name, Property) { changed.push_back(name); });
  std::thread([&] {
    // The write goes through the free SetProperty on a Ref handle; join orders it before the reads
    // below.
    SetProperty(model.Ref("标签1"), {PropertyId::Caption}, std::string("x"));
  }).join();
  EXPECT_EQ(model.GetText("标签1", PropertyId::Caption), "x");
  EXPECT_EQ(changed, std::vector<ControlName>{"标签1"});
}

TEST(WindowModel, WritesOfAStoppedTaskAreDropped) {
  WindowModel model(SmallWindow());
  auto stop = std::make_shared<StopState>();
  std::thread([&] {
    CurrentTask::Scope scope({.stop = stop});
    model.SetText("标签1", PropertyId::Caption, "before");
    // From here the scope's task counts as stopped, so the next SetText is discarded and "before"
    // remains.
    stop->RequestStop();
    model.SetText("标签1", PropertyId::Caption, "after");
  }).join();
  EXPECT_EQ(model.GetText("标签1", PropertyId::Caption), "before");
}

}  // namespace
}  // namespace pixora
