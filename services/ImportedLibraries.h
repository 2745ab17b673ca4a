#pragma once
// The libraries an image's imports opened, closed through their resolver
// when the image is freed (or its load fails), last opened first.

#include <vector>

#include "services/ImportResolver.h"

namespace pixora {

class ImportedLibraries {
 public:
  explicit ImportedLibraries(ImportResolver& resolver) : resolver_(&resolver) {}
  ~ImportedLibraries();
  ImportedLibraries(ImportedLibraries&& other) noexcept;
  ImportedLibraries& operator=(ImportedLibraries&& other) noexcept;
  ImportedLibraries(const ImportedLibraries&) = delete;
  ImportedLibraries& operator=(const ImportedLibraries&) = delete;

  ImportResolver& resolver() const { return *resolver_; }
  void Keep(LibraryHandle library) { handles_.push_back(library); }
  size_t count() const { return handles_.size(); }

 private:
  void FreeAll();

  ImportResolver* resolver_;
  std::vector<LibraryHandle> handles_;
};

}  // namespace pixora
