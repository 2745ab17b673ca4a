#pragma once
// Loading a 32-bit Windows library image (PE32) straight from memory into
// this process: mapped, its sections copied, relocated when it could not be
// mapped at its preferred base, its imports bound through a resolver, its
// sections protected, and its entry point run where this process can run it.
// Any offset or size in the image that points outside it fails the load.

#include <memory>
#include <optional>
#include <string_view>

#include "services/ImportResolver.h"
#include "services/ModuleLoadError.h"
#include "services/SkinModule.h"

namespace pixora {

// A loaded module, or none and why.
struct [[nodiscard]] ModuleLoad {
  std::unique_ptr<SkinModule> module;
  ModuleLoadError error = ModuleLoadError::None;
};

// The resolver must outlive the module: freeing it closes its libraries.
// An image with an entry point loads only where ImageCode::CanRun says this
// process can call it.
ModuleLoad LoadModuleFromMemory(std::string_view image, ImportResolver& resolver);

// The address of the module's export named exactly `name`.
[[nodiscard]] std::optional<std::uintptr_t> FindExport(const SkinModule& module,
                                                       std::string_view name);

// Detaches, closes the imported libraries and unmaps; `module` is empty afterwards.
void FreeModule(std::unique_ptr<SkinModule>& module);

}  // namespace pixora
