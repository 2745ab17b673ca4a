/*
 * Loads a PE32 image in a fixed order. The headers are parsed and checked before any memory is
 * reserved. The image is then mapped, its headers and sections copied, relocated, its imports
 * bound, its exports read and its sections protected, and only then is the entry point called. The
 * mapping and the opened libraries sit in a SkinModuleParts from the start, so every early return
 * destroys them; on success they move into the SkinModule.
 */
#include "services/ModuleLoader.h"

#include "services/BaseRelocations.h"
#include "services/ImageCode.h"
#include "services/ImageSections.h"
#include "services/ImportBinding.h"
#include "services/PeHeaders.h"

namespace pixora {
namespace {

ModuleLoad Failed(ModuleLoadError error) {
  return {nullptr, error};
}

}  // namespace

ModuleLoad LoadModuleFromMemory(std::string_view image, ImportResolver& resolver) {
  const ImageBytes file(image);
  PeHeaders headers;
  if (const ModuleLoadError error = PeHeaders::Parse(file, headers);
      error != ModuleLoadError::None) {
    return Failed(error);
  }
  // Checked before mapping, so an image this process cannot call costs no memory; an entry point
  // at or past size_of_image would lie outside the mapping.
  if (headers.entry_point() != 0) {
    if (!ImageCode::CanRun(headers.machine())) {
      return Failed(ModuleLoadError::EntryPointNotCallable);
    }
    if (headers.entry_point() >= headers.size_of_image()) {
      return Failed(ModuleLoadError::BadHeaders);
    }
  }

  SkinModuleParts parts{
      .mapping = ModuleMapping::Reserve(headers.image_base(), headers.size_of_image()),
      .libraries = ImportedLibraries(resolver),
      .machine = headers.machine(),
      .entry_point = headers.entry_point(),
  };
  ModuleMapping& mapping = parts.mapping;
  if (mapping.empty()) return Failed(ModuleLoadError::NoAddressSpace);
  // Reserve maps only below 4 GiB, so the base fits the image's 32-bit address fields.
  const auto base = static_cast<std::uint32_t>(mapping.base());

  const auto header_bytes = file.Slice(0, headers.size_of_headers());
  if (!header_bytes || !mapping.Write(0, *header_bytes) ||
      !mapping.StoreU32(headers.image_base_offset(), base)) {
    return Failed(ModuleLoadError::BadHeaders);
  }
  ModuleLoadError error = CopySections(file, headers, mapping);

  const ImageDirectoryEntry relocations = headers.directory(ImageDirectory::BaseRelocation);
  if (error == ModuleLoadError::None && base != headers.image_base() && relocations.size != 0) {
    // The subtraction wraps modulo 2^32: preferred base 0x10000000 mapped at 0x00400000 gives
    // 0xF0400000, which in 32-bit arithmetic is a move down by 0x0FC00000.
    error = ApplyBaseRelocations(mapping, relocations, base - headers.image_base());
  }
  const ImageDirectoryEntry imports = headers.directory(ImageDirectory::Import);
  if (error == ModuleLoadError::None && imports.size != 0) {
    error = BindImports(mapping, imports, parts.libraries);
  }
  if (error == ModuleLoadError::None) {
    error = ExportTable::Read(ImageBytes(mapping.bytes()),
                              headers.directory(ImageDirectory::Export), parts.exports);
  }
  // Protection comes last because every earlier step writes into the read-write mapping.
  if (error == ModuleLoadError::None) error = ProtectSections(headers, mapping);
  if (error != ModuleLoadError::None) return Failed(error);

  if (headers.entry_point() != 0) {
    if (!ImageCode::CallEntryPoint(mapping.base() + headers.entry_point(), mapping.base(),
                                   EntryReason::ProcessAttach)) {
      return Failed(ModuleLoadError::EntryPointFailed);
    }
    parts.entry_state = EntryState::Attached;
  }
  return {std::make_unique<SkinModule>(std::move(parts)), ModuleLoadError::None};
}

std::optional<std::uintptr_t> FindExport(const SkinModule& module, std::string_view name) {
  return module.FindExport(name);
}

void FreeModule(std::unique_ptr<SkinModule>& module) {
  module.reset();
}

}  // namespace pixora
