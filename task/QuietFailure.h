#pragma once
// Failures the program deliberately keeps from the user (a log entry that is
// lost, a settings file that cannot be written, a picture that did not
// arrive) still leave a trace for the developer: in a debug build, or when
// PIXORA_DEBUG_FAILURES=1 is set, each is written as one line to standard
// error. Otherwise nothing happens.

#include <string_view>

namespace pixora {

// `where` names the code that gave up, `what` says what failed (paths in
// their UTF-8 form). Both are for developers only and never reach a window.
void NoteQuietFailure(std::string_view where, std::string_view what);

enum class BuildKind { Debug, Release };

// The rule: a debug build always shows them, any other build only when the
// switch's value is "1" (`switch_value` may be null: not set).
bool QuietFailuresShown(BuildKind build, const char* switch_value);
// The rule for this build and the process's environment at this moment.
bool QuietFailuresShown();

}  // namespace pixora
