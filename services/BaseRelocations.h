#pragma once
// Base relocations: an image mapped away from its preferred base has every
// 32-bit absolute address in it moved by the distance between the two.

#include <cstdint>

#include "services/ModuleLoadError.h"
#include "services/ModuleMapping.h"
#include "services/PeHeaders.h"

namespace pixora {

// Adds `delta` to every HIGHLOW fix-up of the relocation directory; other
// fix-up types are left alone. The blocks are walked until one with page
// address 0 or the end of the directory.
[[nodiscard]] ModuleLoadError ApplyBaseRelocations(ModuleMapping& mapping,
                                                   ImageDirectoryEntry directory,
                                                   std::uint32_t delta);

}  // namespace pixora
