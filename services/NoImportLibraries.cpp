/*
 * Answers no library and no function to every lookup; FreeLibrary has nothing to close because no
 * handle is ever given out.
 */
#include "services/NoImportLibraries.h"

namespace pixora {

std::optional<LibraryHandle> NoImportLibraries::LoadLibrary(std::string_view) {
  return std::nullopt;
}

std::optional<std::uintptr_t> NoImportLibraries::FindFunction(LibraryHandle, std::string_view) {
  return std::nullopt;
}

std::optional<std::uintptr_t> NoImportLibraries::FindFunction(LibraryHandle, std::uint16_t) {
  return std::nullopt;
}

void NoImportLibraries::FreeLibrary(LibraryHandle) {}

}  // namespace pixora
