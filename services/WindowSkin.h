#pragma once
// The skin of the program's windows: the skin library is loaded from its
// image on first use and kept until the process ends; the skin is attached
// through its exports and its colour shifted. Without a library image (the
// program ships none: the library is a Windows component) every step does
// nothing and the windows keep their plain look.

#include <memory>
#include <string_view>

#include "services/ImportResolver.h"
#include "services/ModuleLoadError.h"
#include "services/SkinLibraryCalls.h"
#include "services/SkinModule.h"

namespace pixora {

// What a skin step did. Anything but Applied left the windows unchanged.
enum class SkinResult {
  Applied,
  NoLibraryImage,     // there is no library image to load
  LoadFailed,         // the image did not load; the next step tries again
  ExportMissing,      // the library lacks the function the step calls
  CannotCallLibrary,  // the library's code cannot run in this process
};

struct WindowSkinParts {
  std::string_view library_image;  // must outlive the WindowSkin; empty: none
  ImportResolver& resolver;        // must outlive the WindowSkin
  SkinLibraryCalls& calls;         // must outlive the WindowSkin
};

class WindowSkin {
 public:
  static constexpr int kHueLimit = 180;
  static constexpr int kSaturationLimit = 100;

  explicit WindowSkin(WindowSkinParts parts);
  WindowSkin(const WindowSkin&) = delete;
  WindowSkin& operator=(const WindowSkin&) = delete;

  // Attaches the skin data to the process's windows, then shifts its colour
  // as AdjustSkinColour does. Nothing more happens once a step fails.
  [[nodiscard]] SkinResult ApplySkin(std::string_view skin_data, int hue, int saturation);
  // Shifts the skin's colour, hue clamped to -180..180 and saturation to
  // -100..100, brightness unchanged (0).
  [[nodiscard]] SkinResult AdjustSkinColour(int hue, int saturation);

  // Why the last load failed; None once loaded or before any attempt.
  ModuleLoadError last_load_error() const { return last_load_error_; }

 private:
  [[nodiscard]] SkinResult EnsureLoaded();

  WindowSkinParts parts_;
  std::unique_ptr<SkinModule> library_;
  ModuleLoadError last_load_error_ = ModuleLoadError::None;
};

}  // namespace pixora
