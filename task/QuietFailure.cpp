#include "task/QuietFailure.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pixora {
namespace {

#ifdef NDEBUG
constexpr BuildKind kThisBuild = BuildKind::Release;
#else
constexpr BuildKind kThisBuild = BuildKind::Debug;
#endif

}  // namespace

bool QuietFailuresShown(BuildKind build, const char* switch_value) {
  return build == BuildKind::Debug ||
         (switch_value != nullptr && std::string_view(switch_value) == "1");
}

bool QuietFailuresShown() {
  // Read on every call: cheap next to any failure, and a switch set while the
  // program runs (from a debugger, say) takes effect at once.
  return QuietFailuresShown(kThisBuild, std::getenv("PIXORA_DEBUG_FAILURES"));
}

void NoteQuietFailure(std::string_view where, std::string_view what) {
  if (!QuietFailuresShown()) return;
  std::string line = "pixora: quiet failure in ";
  line.append(where).append(": ").append(what).append("\n");
  // One write per line, so that notes from several threads do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace pixora
