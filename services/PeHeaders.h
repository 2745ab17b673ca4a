#pragma once
// The headers of a PE32 image, read and checked from the image bytes: every
// later step works from these values, never from offsets it reads again.

#include <array>
#include <cstdint>
#include <vector>

#include "services/ImageBytes.h"
#include "services/ModuleLoadError.h"

namespace pixora {

enum class ImageDirectory { Export = 0, Import = 1, BaseRelocation = 5 };

struct ImageDirectoryEntry {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

struct ImageSection {
  std::uint32_t virtual_address = 0;
  std::uint32_t size_of_raw_data = 0;
  std::uint32_t pointer_to_raw_data = 0;
  std::uint32_t characteristics = 0;
};

class PeHeaders {
 public:
  static constexpr std::uint16_t kMachineI386 = 0x14c;

  // Reads the headers of `file`; anything else than None leaves `out` unusable.
  [[nodiscard]] static ModuleLoadError Parse(const ImageBytes& file, PeHeaders& out);

  std::uint32_t nt_offset() const { return nt_offset_; }
  // File offset of the optional header's ImageBase field.
  std::uint32_t image_base_offset() const { return nt_offset_ + kOptionalHeader + 28; }
  // File offset of the section table.
  std::uint32_t section_table_offset() const { return section_table_offset_; }

  std::uint16_t machine() const { return machine_; }
  std::uint32_t entry_point() const { return entry_point_; }
  std::uint32_t image_base() const { return image_base_; }
  std::uint32_t section_alignment() const { return section_alignment_; }
  std::uint32_t size_of_image() const { return size_of_image_; }
  std::uint32_t size_of_headers() const { return size_of_headers_; }
  std::uint32_t size_of_initialized_data() const { return size_of_initialized_data_; }
  std::uint32_t size_of_uninitialized_data() const { return size_of_uninitialized_data_; }
  // An entry the image does not have (beyond NumberOfRvaAndSizes or the
  // optional header) reads as empty.
  ImageDirectoryEntry directory(ImageDirectory which) const {
    return directories_[static_cast<size_t>(which)];
  }
  const std::vector<ImageSection>& sections() const { return sections_; }

 private:
  static constexpr std::uint32_t kOptionalHeader = 24;  // after "PE\0\0" and the file header

  std::uint32_t nt_offset_ = 0;
  std::uint32_t section_table_offset_ = 0;
  std::uint16_t machine_ = 0;
  std::uint32_t entry_point_ = 0;
  std::uint32_t image_base_ = 0;
  std::uint32_t section_alignment_ = 0;
  std::uint32_t size_of_image_ = 0;
  std::uint32_t size_of_headers_ = 0;
  std::uint32_t size_of_initialized_data_ = 0;
  std::uint32_t size_of_uninitialized_data_ = 0;
  std::array<ImageDirectoryEntry, 16> directories_{};
  std::vector<ImageSection> sections_;
};

}  // namespace pixora
