/*
 * Prints ModuleLoadError values by name for gtest, and builds 32-bit PE DLL images in memory for
 * tests. AddSection places each section at the running next_rva_ and advances it by whole pages.
 * The table builders work out every internal RVA from next_rva_ before their own AddSection call,
 * encode the table and point a data directory at it. Build then writes the DOS and PE headers, one
 * section header per section, and each section's data padded to kFileAlignment in the order the
 * sections were added. All multi-byte values are little-endian.
 */
#include "tests/support/services_PeImageBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace pixora {

// gtest finds this overload by argument-dependent lookup and uses it when printing a
// ModuleLoadError in failure messages.
void PrintTo(ModuleLoadError error, std::ostream* out) {
  static constexpr const char* kNames[] = {"None",
                                           "NotAnImage",
                                           "NoPeSignature",
                                           "TruncatedHeaders",
                                           "UnsupportedFormat",
                                           "BadHeaders",
                                           "NoAddressSpace",
                                           "BadSection",
                                           "BadRelocations",
                                           "BadImports",
                                           "ImportLibraryMissing",
                                           "ImportFunctionMissing",
                                           "ImportOutOfReach",
                                           "BadExports",
                                           "ProtectionFailed",
                                           "EntryPointNotCallable",
                                           "EntryPointFailed"};
  // The enum's underlying value indexes the name table; any value past its end prints "?".
  const auto index = static_cast<size_t>(error);
  *out << (index < std::size(kNames) ? kNames[index] : "?");
}

}  // namespace pixora

namespace pixora::testing {
namespace {

std::uint32_t RoundUp(std::uint32_t value, std::uint32_t step) {
  // Rounds up to a multiple of `step`: 5000 with a step of 4096 gives 8192, and 0 stays 0.
  return (value + step - 1) / step * step;
}

// Low byte first, giving little-endian order.
void AppendU16(std::string& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<char>(value));
  bytes.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& bytes, std::uint32_t value) {
  AppendU16(bytes, static_cast<std::uint16_t>(value));
  AppendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void AppendString(std::string& bytes, std::string_view text) {
  bytes.append(text);
  bytes.push_back('\0');
}

constexpr std::uint32_t kTableData = PeImageBuilder::kInitializedData | PeImageBuilder::kRead;

}  // namespace

void PutU16(std::string& bytes, size_t offset, std::uint16_t value) {
  // at() throws std::out_of_range when the write would pass the end of `bytes`.
  bytes.at(offset) = static_cast<char>(value);
  bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, size_t offset, std::uint32_t value) {
  PutU16(bytes, offset, static_cast<std::uint16_t>(value));
  PutU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t GetU32(std::string_view bytes, size_t offset) {
  std::uint32_t value = 0;
  // Builds the value from byte offset+3 down to offset, which reads little-endian.
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
  }
  return value;
}

std::uint32_t PeImageBuilder::AddSection(std::string_view name, std::string data,
                                         std::uint32_t characteristics,
                                         std::uint32_t virtual_size) {
  const std::uint32_t rva = next_rva_;
  // The virtual size is at least the data size, so passing 0 means "as large as the data".
  const auto size = std::max<std::uint32_t>(virtual_size, static_cast<std::uint32_t>(data.size()));
  sections_.push_back({std::string(name), std::move(data), rva, size, characteristics});
  // Advances by at least one page, even for an empty section, so every section starts on its own
  // page.
  next_rva_ += RoundUp(std::max<std::uint32_t>(size, 1), kPage);
  return rva;
}

void PeImageBuilder::SetDirectory(int index, std::uint32_t rva, std::uint32_t size) {
  // `index` must lie below 16, the number of directories Build writes.
  directories_[index][0] = rva;
  directories_[index][1] = size;
}

std::uint32_t PeImageBuilder::AddExports(const std::vector<Export>& exports) {
  const std::uint32_t rva = next_rva_;
  const auto count = static_cast<std::uint32_t>(exports.size());
  // Layout after the 40-byte directory: function RVAs, name RVAs, 16-bit ordinals, then strings.
  // For two exports the functions start at rva+40, the names at rva+48, the ordinals at rva+56 and
  // the strings at rva+60.
  const std::uint32_t functions = rva + 40;
  const std::uint32_t names = functions + 4 * count;
  const std::uint32_t ordinals = names + 4 * count;
  std::uint32_t strings = ordinals + 2 * count;

  std::string data;
  AppendU32(data, 0);          // characteristics
  AppendU32(data, 0);          // time stamp
  AppendU32(data, 0);          // version
  AppendU32(data, strings);    // the library's own name, first of the strings
  AppendU32(data, 1);          // ordinal base
  AppendU32(data, count);      // functions
  AppendU32(data, count);      // names
  AppendU32(data, functions);  // address tables
  AppendU32(data, names);
  AppendU32(data, ordinals);
  for (const Export& e : exports) AppendU32(data, e.rva);
  // With the example above, "test.dll" sits at rva+60 and the first export name at rva+69. The
  // names keep the order given; nothing sorts them.
  std::uint32_t name_at = strings + 9;  // after "test.dll\0"
  for (const Export& e : exports) {
    AppendU32(data, name_at);
    name_at += static_cast<std::uint32_t>(e.name.size()) + 1;
  }
  // Name i maps to function-table index i; the ordinal base of 1 is added only to ordinals seen
  // from outside.
  for (std::uint32_t i = 0; i < count; ++i) AppendU16(data, static_cast<std::uint16_t>(i));
  AppendString(data, "test.dll");
  for (const Export& e : exports) AppendString(data, e.name);

  const auto size = static_cast<std::uint32_t>(data.size());
  AddSection(".edata", std::move(data), kTableData);
  SetDirectory(kExportDirectory, rva, size);
  return rva;
}

std::uint32_t PeImageBuilder::AddRelocations(const std::vector<RelocationBlock>& blocks) {
  std::string data;
  for (const RelocationBlock& block : blocks) {
    AppendU32(data, block.page_rva);
    // A non-zero block.size is written as given instead of the computed 8-byte header plus 2 bytes
    // per entry; three entries compute to 14.
    AppendU32(data, block.size != 0 ? block.size
                                    : 8 + 2 * static_cast<std::uint32_t>(block.entries.size()));
    for (std::uint16_t entry : block.entries) AppendU16(data, entry);
  }
  const std::uint32_t rva = next_rva_;
  const auto size = static_cast<std::uint32_t>(data.size());
  AddSection(".reloc", std::move(data), kTableData | kDiscardable);
  SetDirectory(kRelocationDirectory, rva, size);
  return rva;
}

std::uint32_t PeImageBuilder::AddImports(const std::vector<ImportedLibrary>& libraries) {
  const std::uint32_t rva = next_rva_;
  // Descriptors first (with an all-zero one at the end), then per library its
  // name table, address table, hint/name entries and library name.
  std::uint32_t at = rva + 20 * static_cast<std::uint32_t>(libraries.size() + 1);
  std::string descriptors;
  std::string tables;
  address_tables_.clear();
  for (const ImportedLibrary& library : libraries) {
    const auto slots = static_cast<std::uint32_t>(library.functions.size() + 1);
    const std::uint32_t name_table = at;
    const std::uint32_t address_table = name_table + 4 * slots;
    std::uint32_t strings = address_table + 4 * slots;
    std::string entries;
    std::string names;
    for (const Import& function : library.functions) {
      if (function.name.empty()) {
        // An empty name means import by ordinal: the high bit flags it and the low bits carry the
        // ordinal.
        AppendU32(entries, 0x80000000u | function.ordinal);
      } else {
        // Points to this function's 2-byte hint followed by its name, inside the strings that
        // follow both tables.
        AppendU32(entries, strings + static_cast<std::uint32_t>(names.size()));
        AppendU16(names, 0x55);  // hint, never used
        AppendString(names, function.name);
      }
    }
    AppendU32(entries, 0);
    const std::uint32_t library_name = strings + static_cast<std::uint32_t>(names.size());
    AppendString(names, library.name);

    AppendU32(descriptors, name_table);
    AppendU32(descriptors, 0);
    AppendU32(descriptors, 0);
    AppendU32(descriptors, library_name);
    AppendU32(descriptors, address_table);
    // The name table and the address table start out identical. The address table's RVA is kept in
    // address_tables_, and its section is writable.
    tables += entries + entries + names;
    address_tables_.push_back(address_table);
    at = strings + static_cast<std::uint32_t>(names.size());
  }
  descriptors.append(20, '\0');
  const auto size = static_cast<std::uint32_t>(descriptors.size());
  AddSection(".idata", descriptors + tables, kTableData | kWrite);
  // The directory size covers only the descriptors and their terminating zero entry, not the
  // tables after them.
  SetDirectory(kImportDirectory, rva, size);
  return rva;
}

// Maps an RVA to its offset in Build's output by walking the sections in order and summing their
// aligned raw sizes. Only bytes backed by data map; an RVA in virtual padding or outside every
// section throws.
std::uint32_t PeImageBuilder::FileOffset(std::uint32_t rva) const {
  std::uint32_t raw = kHeadersSize;
  for (const Section& s : sections_) {
    const auto raw_size = RoundUp(static_cast<std::uint32_t>(s.data.size()), kFileAlignment);
    if (rva >= s.rva && rva < s.rva + s.data.size()) return raw + (rva - s.rva);
    raw += raw_size;
  }
  throw std::out_of_range("no raw data at this RVA");
}

std::string PeImageBuilder::Build() const {
  // The header area starts zeroed, so every field not written below stays 0.
  std::string image(kHeadersSize, '\0');
  PutU16(image, 0, 0x5A4D);  // "MZ"
  PutU32(image, 0x3c, kNtOffset);
  PutU32(image, kNtOffset, 0x00004550);  // "PE\0\0"
  PutU16(image, kFileHeader, machine);
  PutU16(image, kFileHeader + 2, static_cast<std::uint16_t>(sections_.size()));
  PutU16(image, kFileHeader + 16, kOptionalHeaderSize);
  PutU16(image, kFileHeader + 18, 0x2102);  // executable, 32-bit, DLL
  PutU16(image, kOptionalHeader, 0x10b);    // PE32
  PutU32(image, kEntryPointField, entry_point);
  PutU32(image, kImageBaseField, image_base);
  PutU32(image, kOptionalHeader + 32, kPage);
  PutU32(image, kOptionalHeader + 36, kFileAlignment);
  // SizeOfImage is next_rva_, the page-rounded end of the last section.
  PutU32(image, kSizeOfImageField, next_rva_);
  PutU32(image, kSizeOfHeadersField, kHeadersSize);
  PutU32(image, kDirectoryCountField, 16);
  for (int i = 0; i < 16; ++i) {
    PutU32(image, Directory(i), directories_[i][0]);
    PutU32(image, Directory(i) + 4, directories_[i][1]);
  }

  std::uint32_t initialized = 0;
  std::uint32_t uninitialized = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    const std::uint32_t header = SectionHeader(static_cast<int>(i));
    const auto raw_size = RoundUp(static_cast<std::uint32_t>(s.data.size()), kFileAlignment);
    // Names longer than 8 bytes are cut; shorter ones keep the zero padding of the header area.
    image.replace(header, std::min<size_t>(s.name.size(), 8), s.name.substr(0, 8));
    PutU32(image, header + 8, s.virtual_size);
    PutU32(image, header + 12, s.rva);
    PutU32(image, header + 16, raw_size);
    // Raw data is appended right after the previous data, so the pointer is the image's current
    // length. A section with no data gets pointer 0 and size 0.
    PutU32(image, header + 20, raw_size != 0 ? static_cast<std::uint32_t>(image.size()) : 0);
    PutU32(image, header + 36, s.characteristics);
    // Initialized totals sum the file-aligned raw sizes, while uninitialized totals sum the
    // virtual sizes.
    if (s.characteristics & kInitializedData) initialized += raw_size;
    if (s.characteristics & kUninitializedData) uninitialized += s.virtual_size;
    std::string raw = s.data;
    raw.resize(raw_size, '\0');
    image += raw;
  }
  // Written after the loop, because both totals are known only once every section has been seen.
  PutU32(image, kOptionalHeader + 8, initialized);
  PutU32(image, kOptionalHeader + 12, uninitialized);
  return image;
}

}  // namespace pixora::testing
