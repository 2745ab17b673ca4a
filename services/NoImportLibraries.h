#pragma once
// The resolver of the program: Linux has none of the Windows libraries an
// image may import, so an image with imports cannot be loaded.

#include "services/ImportResolver.h"

namespace pixora {

class NoImportLibraries : public ImportResolver {
 public:
  std::optional<LibraryHandle> LoadLibrary(std::string_view name) override;
  std::optional<std::uintptr_t> FindFunction(LibraryHandle library, std::string_view name) override;
  std::optional<std::uintptr_t> FindFunction(LibraryHandle library, std::uint16_t ordinal) override;
  void FreeLibrary(LibraryHandle library) override;
};

}  // namespace pixora
