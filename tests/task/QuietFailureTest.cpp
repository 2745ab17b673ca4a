/*
 * Tests when quiet failures are shown. The first test checks the decision for each build kind and
 * switch value. The second sets PIXORA_DEBUG_FAILURES through SwitchScope and compares the one
 * line NoteQuietFailure writes to standard error.
 */
#include "task/QuietFailure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pixora {
namespace {

TEST(QuietFailure, ShownInDebugBuildsAndOnlyBySwitchInOthers) {
  struct Case {
    BuildKind build;
    const char* switch_value;
    bool shown;
  };
  // In release builds only the exact value "1" turns the output on: "", "yes" and "10" do not. A
  // debug build shows failures even when the switch is "0".
  const Case cases[] = {
      {BuildKind::Debug, nullptr, true},    {BuildKind::Debug, "0", true},
      {BuildKind::Release, nullptr, false}, {BuildKind::Release, "1", true},
      {BuildKind::Release, "0", false},     {BuildKind::Release, "", false},
      {BuildKind::Release, "yes", false},   {BuildKind::Release, "10", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuietFailuresShown(c.build, c.switch_value), c.shown)
        << (c.build == BuildKind::Debug ? "debug " : "release ")
        << (c.switch_value ? c.switch_value : "(unset)");
  }
}

// Sets PIXORA_DEBUG_FAILURES for one test and puts the old value back.
class SwitchScope {
 public:
  explicit SwitchScope(const char* value) {
    // The old value is saved before any change, so the destructor can restore it. A variable that
    // is set but empty comes back as "", not as unset.
    if (const char* old = std::getenv(kName)) old_ = old;
    if (value) {
      ::setenv(kName, value, 1);
    } else {
      ::unsetenv(kName);
    }
  }
  ~SwitchScope() {
    if (old_) {
      ::setenv(kName, old_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }

 private:
  static constexpr const char* kName = "PIXORA_DEBUG_FAILURES";
  std::optional<std::string> old_;
};

// Capturing surrounds just this one note, so anything else written to standard error is excluded
// from the comparison.
std::string NoteAndCapture() {
  testing::internal::CaptureStderr();
  NoteQuietFailure("RunLog::WriteRunLog", "/data/log.txt: No space left on device");
  return testing::internal::GetCapturedStderr();
}

TEST(QuietFailure, OneLineOnStandardErrorWhenShown) {
  const std::string line =
      "pixora: quiet failure in RunLog::WriteRunLog: /data/log.txt: No space left on device\n";
  {
    SwitchScope on("1");
    EXPECT_EQ(NoteAndCapture(), line);
  }
  {
    // With the switch unset, the expected output depends on whether this test binary was built
    // with NDEBUG.
    SwitchScope off(nullptr);
#ifdef NDEBUG
    EXPECT_EQ(NoteAndCapture(), "");
#else
    EXPECT_EQ(NoteAndCapture(), line);
#endif
  }
}

}  // namespace
}  // namespace pixora
