#pragma once
// An image loaded from memory: its mapping, the libraries its imports
// opened and its named exports. Destroying it detaches an entry point that
// accepted the attach, closes those libraries and unmaps the image.

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/ExportTable.h"
#include "services/ImportedLibraries.h"
#include "services/ModuleMapping.h"

namespace pixora {

enum class EntryState { NotRun, Attached };

struct SkinModuleParts {
  ModuleMapping mapping;
  ImportedLibraries libraries;
  ExportTable exports;
  std::uint16_t machine = 0;
  std::uint32_t entry_point = 0;  // relative to the base; 0: none
  EntryState entry_state = EntryState::NotRun;
};

class SkinModule {
 public:
  explicit SkinModule(SkinModuleParts parts);
  ~SkinModule();
  SkinModule(const SkinModule&) = delete;
  SkinModule& operator=(const SkinModule&) = delete;

  std::uintptr_t base() const { return parts_.mapping.base(); }
  std::uint32_t size() const { return parts_.mapping.size(); }
  std::uint16_t machine() const { return parts_.machine; }
  // The address of the export of exactly this name (case counts).
  std::optional<std::uintptr_t> FindExport(std::string_view name) const;

 private:
  SkinModuleParts parts_;
};

}  // namespace pixora
