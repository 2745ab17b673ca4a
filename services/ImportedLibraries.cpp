#include "services/ImportedLibraries.h"

#include <utility>

namespace pixora {

ImportedLibraries::~ImportedLibraries() {
  FreeAll();
}

ImportedLibraries::ImportedLibraries(ImportedLibraries&& other) noexcept
    : resolver_(other.resolver_), handles_(std::exchange(other.handles_, {})) {}

ImportedLibraries& ImportedLibraries::operator=(ImportedLibraries&& other) noexcept {
  if (this != &other) {
    FreeAll();
    resolver_ = other.resolver_;
    handles_ = std::exchange(other.handles_, {});
  }
  return *this;
}

void ImportedLibraries::FreeAll() {
  while (!handles_.empty()) {
    resolver_->FreeLibrary(handles_.back());
    handles_.pop_back();
  }
}

}  // namespace pixora
