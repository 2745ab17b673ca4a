#pragma once
// The skin library's functions called directly, as 32-bit stdcall functions.
// Only a process that can run the library's code (ImageCode::CanRun) calls
// them; everywhere else both calls answer false and do nothing.

#include "services/SkinLibraryCalls.h"

namespace pixora {

class NativeSkinCalls : public SkinLibraryCalls {
 public:
  bool AttachSkin(const SkinModule& library, std::uintptr_t function, std::string_view skin_data,
                  SkinHsv colour) override;
  bool AdjustHsv(const SkinModule& library, std::uintptr_t function, SkinHsv colour) override;
};

}  // namespace pixora
