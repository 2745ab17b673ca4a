#include "services/SkinModule.h"

#include "services/ImageCode.h"

namespace pixora {

SkinModule::SkinModule(SkinModuleParts parts) : parts_(std::move(parts)) {}

SkinModule::~SkinModule() {
  if (parts_.entry_state == EntryState::Attached) {
    // The image's answer to the detach changes nothing: it goes either way.
    static_cast<void>(
        ImageCode::CallEntryPoint(base() + parts_.entry_point, base(), EntryReason::ProcessDetach));
  }
  // The members go in reverse order: the exports, the libraries, then the mapping.
}

std::optional<std::uintptr_t> SkinModule::FindExport(std::string_view name) const {
  const auto rva = parts_.exports.Find(name);
  if (!rva) return std::nullopt;
  return base() + *rva;
}

}  // namespace pixora
