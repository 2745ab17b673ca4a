#pragma once
// The two functions of the window-skin library that the program calls, at
// the addresses the loaded library exports them. Injected: whether and how
// library code can be called depends on the process (see ImageCode).

#include <cstdint>
#include <string_view>

#include "services/SkinModule.h"

namespace pixora {

// A colour shift of the skin.
struct SkinHsv {
  int hue = 0;
  int saturation = 0;
  int brightness = 0;
};

class SkinLibraryCalls {
 public:
  virtual ~SkinLibraryCalls() = default;
  // Calls "SkinH_AttachRes" at `function`: (skin data, its size, no
  // password, colour). False when the library's code cannot be called.
  [[nodiscard]] virtual bool AttachSkin(const SkinModule& library, std::uintptr_t function,
                                        std::string_view skin_data, SkinHsv colour) = 0;
  // Calls "SkinH_AdjustHSV" at `function` with the colour.
  [[nodiscard]] virtual bool AdjustHsv(const SkinModule& library, std::uintptr_t function,
                                       SkinHsv colour) = 0;
};

}  // namespace pixora
