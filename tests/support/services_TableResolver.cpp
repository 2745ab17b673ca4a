/*
 * Stands in for the loader's import resolver using a fixed library table, and logs every name
 * asked for, opened and freed. A handle is a 1-based position in opened_, so handle 2 means the
 * second successful open. Both lookups and FreeLibrary turn a handle back into its name through
 * that list.
 */
#include "tests/support/services_TableResolver.h"

namespace pixora::testing {

std::optional<LibraryHandle> TableResolver::LoadLibrary(std::string_view name) {
  asked_.emplace_back(name);
  if (!libraries_.contains(std::string(name))) return std::nullopt;
  opened_.emplace_back(name);
  // Opening the same name again appends it once more and returns a new handle. Entries are never
  // removed, so earlier handles stay valid.
  return static_cast<LibraryHandle>(opened_.size());
}

std::optional<std::uintptr_t> TableResolver::FindFunction(LibraryHandle library,
                                                          std::string_view name) {
  const Library& l = libraries_.at(opened_.at(static_cast<size_t>(library) - 1));
  const auto it = l.by_name.find(std::string(name));
  if (it == l.by_name.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uintptr_t> TableResolver::FindFunction(LibraryHandle library,
                                                          std::uint16_t ordinal) {
  const Library& l = libraries_.at(opened_.at(static_cast<size_t>(library) - 1));
  const auto it = l.by_ordinal.find(ordinal);
  if (it == l.by_ordinal.end()) return std::nullopt;
  return it->second;
}

void TableResolver::FreeLibrary(LibraryHandle library) {
  // Only records the name: opened_ is unchanged, so a freed handle can still be looked up.
  closed_.push_back(opened_.at(static_cast<size_t>(library) - 1));
}

}  // namespace pixora::testing
