#pragma once
// What an image imports from other libraries, resolved by whoever knows those
// libraries. Injected into the loader: the program has no Windows libraries
// to offer, tests supply their own.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pixora {

// A library the resolver has opened for an image; only the resolver knows
// what the value means.
enum class LibraryHandle : std::uintptr_t {};

class ImportResolver {
 public:
  virtual ~ImportResolver() = default;
  // Opens the library an image names (e.g. "KERNEL32.dll"); none when unknown.
  [[nodiscard]] virtual std::optional<LibraryHandle> LoadLibrary(std::string_view name) = 0;
  // The address of a function of an opened library, by name or by ordinal;
  // none when the library has no such function.
  [[nodiscard]] virtual std::optional<std::uintptr_t> FindFunction(LibraryHandle library,
                                                                   std::string_view name) = 0;
  [[nodiscard]] virtual std::optional<std::uintptr_t> FindFunction(LibraryHandle library,
                                                                   std::uint16_t ordinal) = 0;
  // Closes a library that LoadLibrary opened; called once for each.
  virtual void FreeLibrary(LibraryHandle library) = 0;
};

}  // namespace pixora
