#pragma once
// An import resolver for loader tests: it knows the libraries and functions
// it is given (library names compared exactly) and records what the loader
// opened, looked up and closed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/ImportResolver.h"

namespace pixora::testing {

class TableResolver final : public ImportResolver {
 public:
  struct Library {
    std::map<std::string, std::uintptr_t> by_name;
    std::map<std::uint16_t, std::uintptr_t> by_ordinal;
  };
  // Library name to its functions; each opened library gets handle 1, 2, ...
  explicit TableResolver(std::map<std::string, Library> libraries = {})
      : libraries_(std::move(libraries)) {}

  std::optional<LibraryHandle> LoadLibrary(std::string_view name) override;
  std::optional<std::uintptr_t> FindFunction(LibraryHandle library, std::string_view name) override;
  std::optional<std::uintptr_t> FindFunction(LibraryHandle library, std::uint16_t ordinal) override;
  void FreeLibrary(LibraryHandle library) override;

  // Every name asked for, known or not, in order.
  const std::vector<std::string>& asked() const { return asked_; }
  // Names of the libraries opened, and of those closed, in order.
  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& closed() const { return closed_; }

 private:
  std::map<std::string, Library> libraries_;
  std::vector<std::string> asked_;
  std::vector<std::string> opened_;
  std::vector<std::string> closed_;
};

}  // namespace pixora::testing
