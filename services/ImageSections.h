#pragma once
// The sections of an image in its mapping: their data copied in, and later
// each given the protection its characteristics ask for.

#include "services/ImageBytes.h"
#include "services/ModuleLoadError.h"
#include "services/ModuleMapping.h"
#include "services/PeHeaders.h"

namespace pixora {

// Copies each section's raw data from the file to its place in the mapping;
// a section without raw data gets one zeroed SectionAlignment block. The
// section header's physical-address field in the mapped headers is set to the
// section's address, as the image's own code may expect.
[[nodiscard]] ModuleLoadError CopySections(const ImageBytes& file, const PeHeaders& headers,
                                           ModuleMapping& mapping);

// Discardable sections are given back; the others get the protection of
// their execute, read and write flags.
[[nodiscard]] ModuleLoadError ProtectSections(const PeHeaders& headers, ModuleMapping& mapping);

}  // namespace pixora
