#include "tests/support/collect_TestRig.h"
#include "tests/support/LocalTime.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "collect/CollectionTaskFactory.h"
#include "platform/FileSystem.h"
#include "ui/MainWindowDesign.h"

namespace pixora::testing {
namespace {

std::tm FixedTime() {
  return LocalTime(2021, 12, 8, 10, 5, 3);
}

}  // namespace

CollectRig::CollectRig()
    : endpoints(service.endpoints()),
      main(MainWindowDesign()),
      clock(FixedTime()),
      context{main, endpoints, dialogs, clock, temp.path() + "/program", temp.path() + "/config"},
      buttons(main, runner, globals, MakeCollectionTasks(context)) {
  buttons.Bind();
  EXPECT_TRUE(FileSystem::CreateDirectory(program_dir()));
  EXPECT_TRUE(FileSystem::CreateDirectory(app_data_dir()));
  EXPECT_TRUE(FileSystem::CreateDirectory(save_dir()));
  main.SetText("编辑框_目录", PropertyId::Content, save_dir());
}

CollectRig::~CollectRig() {
  runner.StopAll();
}

void CollectRig::SetText(const ControlName& name, std::string text) {
  const ControlDesign* control = main.Find(name);
  const PropertyId id =
      control && control->kind == ControlKind::EditBox ? PropertyId::Content : PropertyId::Caption;
  main.SetText(name, id, std::move(text));
}

std::string CollectRig::Text(const ControlName& name, PropertyId id) const {
  return main.GetText(name, id);
}

void CollectRig::Click(const ControlName& button) {
  main.Raise(button, ControlEvent::Clicked);
}

void CollectRig::ClickAndFinish(const ControlName& button) {
  Click(button);
  runner.JoinAll();
}

std::vector<std::string> CollectRig::Entries(const std::string& folder) {
  std::vector<std::string> names =
      FileSystem::ListDirectory(folder).value_or(std::vector<std::string>());
  std::sort(names.begin(), names.end());
  return names;
}

std::string CollectRig::ReadAll(const std::string& file) {
  return FileSystem::ReadFile(file).value_or("<missing>");
}

}  // namespace pixora::testing

namespace pixora::testing {

::testing::AssertionResult CollectRig::SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes instead of " << want.size()
                                       << ", first difference at offset " << at;
}

::testing::AssertionResult CollectRig::FileHolds(const std::string& file, const std::string& want) {
  const FileValue<std::string> got = FileSystem::ReadFile(file);
  if (!got)
    return ::testing::AssertionFailure()
           << "cannot read " << file << ": " << got.result().ErrorText();
  return SameBytes(*got, want);
}

}  // namespace pixora::testing
