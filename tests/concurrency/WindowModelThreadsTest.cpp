// The control model from many threads at once, as the program uses it: the
// collections write labels, captions and the preview from their tasks while
// the window thread reads, raises events and the view listens.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "task/CurrentTask.h"
#include "ui/MainWindowDesign.h"
#include "ui/WindowModel.h"

namespace pixora {
namespace {

constexpr int kWriters = 8;
constexpr int kWrites = 300;

// A value whose parts all name the same write, so that a torn one shows.
std::string Value(int writer, int n) {
  const std::string tag = std::to_string(writer) + ":" + std::to_string(n) + ";";
  std::string value;
  while (value.size() < 256) value += tag;
  return value;
}

bool Whole(const std::string& value) {
  const size_t end = value.find(';');
  if (end == std::string::npos) return false;
  const std::string tag = value.substr(0, end + 1);
  for (size_t at = 0; at < value.size(); at += tag.size())
    if (value.compare(at, tag.size(), tag) != 0) return false;
  return true;
}

int WriteNumber(const std::string& value) {
  return std::stoi(value.substr(value.find(':') + 1));
}

// What a view does: counts every change per control and reads its value at
// once. Holds its state in a shared_ptr, as the Qt view does, so that a late
// notification after Unsubscribe harms nothing.
struct ViewStandIn {
  std::mutex mutex;
  std::map<ControlName, int> changes;
  int torn = 0;
};

TEST(WindowModelThreads, WritesFromManyThreadsLandWholeAndEveryOneIsNotified) {
  WindowModel main(MainWindowDesign());
  std::vector<ControlName> own;  // one caption per writer
  for (ControlKind kind : {ControlKind::Label, ControlKind::Button})
    for (const ControlRef& control : main.Enumerate(kind))
      if (own.size() < kWriters) own.push_back(control.name);
  ASSERT_EQ(own.size(), static_cast<size_t>(kWriters));
  for (int w = 0; w < kWriters; ++w)
    main.SetText(own[static_cast<size_t>(w)], PropertyId::Caption, Value(w, 0));
  const ControlName shared = "图片框1";  // every writer previews here

  auto view = std::make_shared<ViewStandIn>();
  main.Subscribe([view, &main](const ControlName& name, Property property) {
    const PropertyValue value = main.Get(name, property);
    std::lock_guard lock(view->mutex);
    ++view->changes[name];
    const auto* text = std::get_if<std::string>(&value);
    if (text && !text->empty() && !Whole(*text)) ++view->torn;
  });
  int raised = 0;  // the handler runs on the window thread only
  main.SetHandler("按钮4", ControlEvent::Clicked, [&] { ++raised; });

  std::atomic<bool> writing{true};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      for (int n = 1; n <= kWrites; ++n) {
        main.SetText(own[static_cast<size_t>(w)], PropertyId::Caption, Value(w, n));
        if (n % 10 == 0) main.SetText(shared, PropertyId::Picture, Value(w, n));
      }
    });
  }
  // Listeners come and go while the writes go on (a window opening and
  // closing); each owns what it touches.
  threads.emplace_back([&] {
    while (writing) {
      auto seen = std::make_shared<std::atomic<int>>(0);
      const int id = main.Subscribe([seen](const ControlName&, Property) { ++*seen; });
      std::this_thread::yield();
      main.Unsubscribe(id);
    }
  });
  // The window thread reads everything and raises a click now and then.
  int clicks = 0;
  std::thread window([&] {
    while (writing) {
      for (const ControlName& name : own) {
        const std::string text = main.GetText(name, PropertyId::Caption);
        EXPECT_TRUE(Whole(text));
      }
      if (main.Raise("按钮4", ControlEvent::Clicked)) ++clicks;
    }
  });
  for (int w = 0; w < kWriters; ++w) threads[static_cast<size_t>(w)].join();
  writing = false;
  threads.back().join();
  window.join();

  EXPECT_EQ(raised, clicks);
  std::lock_guard lock(view->mutex);
  EXPECT_EQ(view->torn, 0);
  for (int w = 0; w < kWriters; ++w) {
    const ControlName& name = own[static_cast<size_t>(w)];
    EXPECT_EQ(main.GetText(name, PropertyId::Caption), Value(w, kWrites)) << w;
    EXPECT_EQ(view->changes[name], kWrites) << w;
  }
  EXPECT_EQ(view->changes[shared], kWriters * kWrites / 10);
  EXPECT_EQ(WriteNumber(main.GetText(shared, PropertyId::Picture)), kWrites);
}

// A task asked to stop writes nothing more: a write that starts after the
// stop request has returned is dropped, whatever thread asks.
TEST(WindowModelThreads, NoWriteOfAStoppedTaskLandsAfterTheStop) {
  WindowModel main(MainWindowDesign());
  const ControlName label = "标签_360";
  std::mt19937 random(12);
  for (int round = 0; round < 50; ++round) {
    main.SetText(label, PropertyId::Caption, "");
    auto stop = std::make_shared<StopState>();
    std::atomic<int> started{0};
    std::thread task([&] {
      CurrentTask::Scope scope(TaskContext{stop, nullptr, {}});
      for (int n = 1; n <= 2000 && !CurrentTask::StopRequested(); ++n) {
        started = n;
        main.SetText(label, PropertyId::Caption, Value(round, n));
      }
    });
    for (int spin = std::uniform_int_distribution<int>(0, 2000)(random); spin > 0; --spin)
      std::this_thread::yield();
    stop->RequestStop();
    const int started_before_stop = started;
    task.join();
    const std::string last = main.GetText(label, PropertyId::Caption);
    if (last.empty()) continue;  // stopped before its first write
    // The write under way when the stop came may still land, nothing later.
    EXPECT_LE(WriteNumber(last), started_before_stop + 1) << round;
  }
}

}  // namespace
}  // namespace pixora
