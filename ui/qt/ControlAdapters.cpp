/*
 * Fills the adapter table once at construction, mapping each control kind to an adapter it owns.
 * Find hands out plain pointers that stay valid while the table lives.
 */
#include "ui/qt/ControlAdapters.h"

#include "ui/qt/ButtonAdapter.h"
#include "ui/qt/CheckBoxAdapter.h"
#include "ui/qt/EditBoxAdapter.h"
#include "ui/qt/GroupBoxAdapter.h"
#include "ui/qt/LabelAdapter.h"
#include "ui/qt/PictureBoxAdapter.h"
#include "ui/qt/PictureButtonAdapter.h"
#include "ui/qt/StatusBarAdapter.h"
#include "ui/qt/TabControlAdapter.h"
#include "ui/qt/TimerAdapter.h"
#include "ui/qt/WindowAdapter.h"

namespace pixora {

ControlAdapters::ControlAdapters() {
  table_.emplace(ControlKind::Window, std::make_unique<WindowAdapter>());
  // Label and TransparentLabel share one adapter class. Design fills the design's background
  // colour, while Transparent shows what lies behind the label.
  table_.emplace(ControlKind::Label, std::make_unique<LabelAdapter>(LabelBackground::Design));
  table_.emplace(ControlKind::TransparentLabel,
                 std::make_unique<LabelAdapter>(LabelBackground::Transparent));
  // emplace keeps the first adapter if a kind were added twice.
  table_.emplace(ControlKind::Button, std::make_unique<ButtonAdapter>());
  table_.emplace(ControlKind::PictureButton, std::make_unique<PictureButtonAdapter>());
  table_.emplace(ControlKind::EditBox, std::make_unique<EditBoxAdapter>());
  table_.emplace(ControlKind::CheckBox, std::make_unique<CheckBoxAdapter>());
  table_.emplace(ControlKind::GroupBox, std::make_unique<GroupBoxAdapter>());
  table_.emplace(ControlKind::TabControl, std::make_unique<TabControlAdapter>());
  table_.emplace(ControlKind::PictureBox, std::make_unique<PictureBoxAdapter>());
  table_.emplace(ControlKind::StatusBar, std::make_unique<StatusBarAdapter>());
  table_.emplace(ControlKind::Timer, std::make_unique<TimerAdapter>());
}

ControlAdapters::~ControlAdapters() = default;

// A kind that was never emplaced yields nullptr, and the caller must handle that. The unique_ptr
// in the map keeps ownership; only a raw pointer leaves the table.
const ControlAdapter* ControlAdapters::Find(ControlKind kind) const {
  auto it = table_.find(kind);
  return it == table_.end() ? nullptr : it->second.get();
}

}  // namespace pixora
