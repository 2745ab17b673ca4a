#pragma once
// PE32 library images built byte by byte for the loader tests: a DOS header
// that points at the PE headers, a PE32 optional header with all sixteen
// data directories, the section table and the sections, one page apart from
// RVA 0x1000 on. Export, import and relocation data go into sections of
// their own and set their directory.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "services/ModuleLoadError.h"

namespace pixora {
// Names the error in assertion messages.
void PrintTo(ModuleLoadError error, std::ostream* out);
}  // namespace pixora

namespace pixora::testing {

class PeImageBuilder {
 public:
  // File layout: everything the tests may want to damage.
  static constexpr std::uint32_t kNtOffset = 0x80;
  static constexpr std::uint32_t kFileHeader = kNtOffset + 4;
  static constexpr std::uint32_t kOptionalHeader = kFileHeader + 20;
  static constexpr std::uint32_t kOptionalHeaderSize = 96 + 16 * 8;
  static constexpr std::uint32_t kSectionTable = kOptionalHeader + kOptionalHeaderSize;
  static constexpr std::uint32_t kSectionHeaderSize = 40;
  static constexpr std::uint32_t kHeadersSize = 0x400;
  static constexpr std::uint32_t kPage = 0x1000;
  static constexpr std::uint32_t kFileAlignment = 0x200;
  // Offsets of optional-header fields.
  static constexpr std::uint32_t kEntryPointField = kOptionalHeader + 16;
  static constexpr std::uint32_t kImageBaseField = kOptionalHeader + 28;
  static constexpr std::uint32_t kSizeOfImageField = kOptionalHeader + 56;
  static constexpr std::uint32_t kSizeOfHeadersField = kOptionalHeader + 60;
  static constexpr std::uint32_t kDirectoryCountField = kOptionalHeader + 92;
  static constexpr std::uint32_t Directory(int index) { return kOptionalHeader + 96 + index * 8; }
  static constexpr std::uint32_t SectionHeader(int index) {
    return kSectionTable + index * kSectionHeaderSize;
  }

  static constexpr int kExportDirectory = 0;
  static constexpr int kImportDirectory = 1;
  static constexpr int kRelocationDirectory = 5;

  // Section characteristics.
  static constexpr std::uint32_t kInitializedData = 0x00000040;
  static constexpr std::uint32_t kUninitializedData = 0x00000080;
  static constexpr std::uint32_t kDiscardable = 0x02000000;
  static constexpr std::uint32_t kExecute = 0x20000000;
  static constexpr std::uint32_t kRead = 0x40000000;
  static constexpr std::uint32_t kWrite = 0x80000000;

  static constexpr std::uint16_t kMachineI386 = 0x14c;

  std::uint32_t image_base = 0x10000000;
  std::uint16_t machine = kMachineI386;
  std::uint32_t entry_point = 0;

  // Adds a section at the next free page and returns its RVA. Its virtual
  // size is the larger of `virtual_size` and the data; empty data makes a
  // section without raw data.
  std::uint32_t AddSection(std::string_view name, std::string data, std::uint32_t characteristics,
                           std::uint32_t virtual_size = 0);
  std::uint32_t next_rva() const { return next_rva_; }
  void SetDirectory(int index, std::uint32_t rva, std::uint32_t size);

  struct Export {
    std::string name;
    std::uint32_t rva;
  };
  // An export section listing the names in this order, ordinal i for the
  // i-th name. Returns the RVA of the export directory.
  std::uint32_t AddExports(const std::vector<Export>& exports);

  struct RelocationBlock {
    std::uint32_t page_rva;
    std::vector<std::uint16_t> entries;  // type << 12 | offset
    std::uint32_t size = 0;              // 0: header plus entries
  };
  std::uint32_t AddRelocations(const std::vector<RelocationBlock>& blocks);

  struct Import {
    std::string name;           // empty: by ordinal
    std::uint16_t ordinal = 0;  // by ordinal when name is empty
  };
  struct ImportedLibrary {
    std::string name;
    std::vector<Import> functions;
  };
  // Import descriptors with separate name tables (OriginalFirstThunk) and
  // address tables. Returns the RVA of the import directory.
  std::uint32_t AddImports(const std::vector<ImportedLibrary>& libraries);
  // RVA of the address table of the i-th imported library.
  std::uint32_t address_table(size_t library) const { return address_tables_.at(library); }

  std::string Build() const;
  // File offset of the byte at `rva` inside a section's raw data.
  std::uint32_t FileOffset(std::uint32_t rva) const;

 private:
  struct Section {
    std::string name;
    std::string data;
    std::uint32_t rva;
    std::uint32_t virtual_size;
    std::uint32_t characteristics;
  };
  std::vector<Section> sections_;
  std::uint32_t next_rva_ = kPage;
  std::uint32_t directories_[16][2] = {};
  std::vector<std::uint32_t> address_tables_;
};

void PutU16(std::string& bytes, size_t offset, std::uint16_t value);
void PutU32(std::string& bytes, size_t offset, std::uint32_t value);
std::uint32_t GetU32(std::string_view bytes, size_t offset);

}  // namespace pixora::testing
