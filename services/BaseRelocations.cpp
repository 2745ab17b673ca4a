#include "services/BaseRelocations.h"

#include "services/ImageBytes.h"

namespace pixora {
namespace {

constexpr std::uint64_t kBlockHeaderSize = 8;
constexpr std::uint16_t kHighLow = 3;

}  // namespace

ModuleLoadError ApplyBaseRelocations(ModuleMapping& mapping, ImageDirectoryEntry directory,
                                     std::uint32_t delta) {
  if (!mapping.Contains(directory.rva, directory.size)) return ModuleLoadError::BadRelocations;
  const ImageBytes image(mapping.bytes());
  std::uint64_t at = 0;
  while (directory.size - at >= kBlockHeaderSize) {
    const std::uint64_t block = directory.rva + at;
    const std::uint32_t page = *image.U32(block);
    if (page == 0) break;
    const std::uint32_t block_size = *image.U32(block + 4);
    // A block smaller than its header would never advance the walk.
    if (block_size < kBlockHeaderSize || block_size > directory.size - at) {
      return ModuleLoadError::BadRelocations;
    }
    for (std::uint64_t entry = block + kBlockHeaderSize; entry + 2 <= block + block_size;
         entry += 2) {
      const std::uint16_t fixup = *image.U16(entry);
      if (fixup >> 12 != kHighLow) continue;
      const std::uint64_t target = std::uint64_t{page} + (fixup & 0x0fff);
      const auto value = image.U32(target);
      if (!value || !mapping.StoreU32(target, *value + delta)) {
        return ModuleLoadError::BadRelocations;
      }
    }
    at += block_size;
  }
  return ModuleLoadError::None;
}

}  // namespace pixora
