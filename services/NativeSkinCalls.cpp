/*
 * On 32-bit x86 builds both calls check the library's machine with ImageCode::CanRun, cast the
 * exported address to a stdcall function and call it; other builds compile versions that answer
 * false.
 */
#include "services/NativeSkinCalls.h"

#include "services/ImageCode.h"

namespace pixora {

#if defined(__i386__)

bool NativeSkinCalls::AttachSkin(const SkinModule& library, std::uintptr_t function,
                                 std::string_view skin_data, SkinHsv colour) {
  // The arguments go in this order: the skin bytes, their length as int, a null pointer, then hue,
  // saturation and brightness.
  if (!ImageCode::CanRun(library.machine())) return false;
  using AttachRes = int(__attribute__((stdcall))*)(const void*, int, const char*, int, int, int);
  // The answer is not used: a skin that does not attach leaves the plain look.
  static_cast<void>(reinterpret_cast<AttachRes>(function)(
      skin_data.data(), static_cast<int>(skin_data.size()), nullptr, colour.hue, colour.saturation,
      colour.brightness));
  return true;
}

bool NativeSkinCalls::AdjustHsv(const SkinModule& library, std::uintptr_t function,
                                SkinHsv colour) {
  if (!ImageCode::CanRun(library.machine())) return false;
  using AdjustHSV = int(__attribute__((stdcall))*)(int, int, int);
  static_cast<void>(
      reinterpret_cast<AdjustHSV>(function)(colour.hue, colour.saturation, colour.brightness));
  return true;
}

#else

// Without 32-bit x86 code the library cannot run here.
bool NativeSkinCalls::AttachSkin(const SkinModule&, std::uintptr_t, std::string_view, SkinHsv) {
  return false;
}

bool NativeSkinCalls::AdjustHsv(const SkinModule&, std::uintptr_t, SkinHsv) {
  return false;
}

#endif

}  // namespace pixora
