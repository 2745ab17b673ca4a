/*
 * Parses a PE32 image's DOS header, PE signature, file header, optional header, data directories
 * and section table. Each offset is checked against the file before it is read, so later
 * dereferences hold. Results go into a local PeHeaders that is moved into `out` only on success.
 */
#include "services/PeHeaders.h"

namespace pixora {
namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kFileHeaderSize = 20;
// The fixed part of a PE32 optional header; the data directories follow it.
constexpr std::uint64_t kOptionalFixedSize = 96;
constexpr std::uint64_t kDirectorySize = 8;
constexpr std::uint64_t kSectionHeaderSize = 40;

}  // namespace

ModuleLoadError PeHeaders::Parse(const ImageBytes& file, PeHeaders& out) {
  if (!file.Contains(0, kDosHeaderSize)) {
    // A file shorter than the DOS header is truncated if it starts with MZ, and not an image
    // otherwise.
    return file.U16(0) == kDosSignature ? ModuleLoadError::TruncatedHeaders
                                        : ModuleLoadError::NotAnImage;
  }
  if (file.U16(0) != kDosSignature) return ModuleLoadError::NotAnImage;
  // The offset at 0x3c lies inside the 64 bytes checked above, so it can be dereferenced.
  const std::uint64_t nt = *file.U32(0x3c);
  const auto signature = file.U32(nt);
  if (!signature) return ModuleLoadError::TruncatedHeaders;
  if (*signature != kPeSignature) return ModuleLoadError::NoPeSignature;

  const std::uint64_t file_header = nt + 4;
  if (!file.Contains(file_header, kFileHeaderSize)) return ModuleLoadError::TruncatedHeaders;
  const std::uint16_t section_count = *file.U16(file_header + 2);
  const std::uint16_t optional_size = *file.U16(file_header + 16);

  const std::uint64_t optional = file_header + kFileHeaderSize;
  // Both checks are needed: an optional header declared shorter than two bytes would pass the
  // first without holding the magic.
  if (!file.Contains(optional, optional_size) || !file.Contains(optional, 2)) {
    return ModuleLoadError::TruncatedHeaders;
  }
  if (*file.U16(optional) != kPe32Magic) return ModuleLoadError::UnsupportedFormat;
  // The fields up to NumberOfRvaAndSizes at offset 92 must exist before they are read below.
  if (optional_size < kOptionalFixedSize) return ModuleLoadError::BadHeaders;

  const std::uint64_t table = optional + optional_size;
  if (!file.Contains(table, section_count * kSectionHeaderSize)) {
    return ModuleLoadError::TruncatedHeaders;
  }

  PeHeaders h;
  h.nt_offset_ = static_cast<std::uint32_t>(nt);
  h.section_table_offset_ = static_cast<std::uint32_t>(table);
  h.machine_ = *file.U16(file_header);
  h.size_of_initialized_data_ = *file.U32(optional + 8);
  h.size_of_uninitialized_data_ = *file.U32(optional + 12);
  h.entry_point_ = *file.U32(optional + 16);
  h.image_base_ = *file.U32(optional + 28);
  h.section_alignment_ = *file.U32(optional + 32);
  h.size_of_image_ = *file.U32(optional + 56);
  h.size_of_headers_ = *file.U32(optional + 60);
  const std::uint32_t directory_count = *file.U32(optional + 92);
  for (std::uint64_t i = 0; i < h.directories_.size() && i < directory_count; ++i) {
    const std::uint64_t at = optional + kOptionalFixedSize + i * kDirectorySize;
    // Directories are read only while they fit before the section table: with a 112-byte optional
    // header only entries 0 and 1 fit, so the base relocation entry stays empty.
    if (at + kDirectorySize > table) break;
    h.directories_[i] = {*file.U32(at), *file.U32(at + 4)};
  }

  // The headers are copied whole into the image (the mapping's bounds check
  // refuses them when they are larger than it), and the copy must hold the
  // section table.
  if (h.size_of_image_ == 0 || h.size_of_headers_ < table + section_count * kSectionHeaderSize) {
    return ModuleLoadError::BadHeaders;
  }
  if (!file.Contains(0, h.size_of_headers_)) return ModuleLoadError::TruncatedHeaders;

  h.sections_.reserve(section_count);
  // The table's bounds were checked above, so each field read lies inside the file.
  for (std::uint64_t i = 0; i < section_count; ++i) {
    const std::uint64_t at = table + i * kSectionHeaderSize;
    h.sections_.push_back({
        .virtual_address = *file.U32(at + 12),
        .size_of_raw_data = *file.U32(at + 16),
        .pointer_to_raw_data = *file.U32(at + 20),
        .characteristics = *file.U32(at + 36),
    });
  }
  out = std::move(h);
  return ModuleLoadError::None;
}

}  // namespace pixora
