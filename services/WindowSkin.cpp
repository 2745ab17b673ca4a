/*
 * Loads the skin library lazily: EnsureLoaded keeps the module in library_ after the first success
 * and records the loader's error on each attempt, so a failed load is tried again by the next
 * step. ApplySkin attaches the skin and then reuses AdjustSkinColour, and each step stops at its
 * first result other than Applied.
 */
#include "services/WindowSkin.h"

#include <algorithm>

#include "services/ModuleLoader.h"

namespace pixora {
namespace {

constexpr std::string_view kAttachExport = "SkinH_AttachRes";
constexpr std::string_view kAdjustExport = "SkinH_AdjustHSV";

}  // namespace

WindowSkin::WindowSkin(WindowSkinParts parts) : parts_(parts) {}

SkinResult WindowSkin::EnsureLoaded() {
  if (library_) return SkinResult::Applied;
  if (parts_.library_image.empty()) return SkinResult::NoLibraryImage;
  ModuleLoad load = LoadModuleFromMemory(parts_.library_image, parts_.resolver);
  // This is overwritten on every attempt, so it reflects only the latest one.
  last_load_error_ = load.error;
  if (!load.module) return SkinResult::LoadFailed;
  library_ = std::move(load.module);
  return SkinResult::Applied;
}

SkinResult WindowSkin::ApplySkin(std::string_view skin_data, int hue, int saturation) {
  if (const SkinResult loaded = EnsureLoaded(); loaded != SkinResult::Applied) return loaded;
  const auto attach = FindExport(*library_, kAttachExport);
  if (!attach) return SkinResult::ExportMissing;
  // The colour passed here is all zeros; the real shift comes from the AdjustSkinColour call that
  // follows.
  if (!parts_.calls.AttachSkin(*library_, *attach, skin_data, SkinHsv{})) {
    return SkinResult::CannotCallLibrary;
  }
  return AdjustSkinColour(hue, saturation);
}

SkinResult WindowSkin::AdjustSkinColour(int hue, int saturation) {
  if (const SkinResult loaded = EnsureLoaded(); loaded != SkinResult::Applied) return loaded;
  const auto adjust = FindExport(*library_, kAdjustExport);
  if (!adjust) return SkinResult::ExportMissing;
  // For example, hue 200 becomes 180 and saturation -150 becomes -100, while brightness keeps its
  // default of 0.
  const SkinHsv colour{
      .hue = std::clamp(hue, -kHueLimit, kHueLimit),
      .saturation = std::clamp(saturation, -kSaturationLimit, kSaturationLimit),
  };
  if (!parts_.calls.AdjustHsv(*library_, *adjust, colour)) return SkinResult::CannotCallLibrary;
  return SkinResult::Applied;
}

}  // namespace pixora
