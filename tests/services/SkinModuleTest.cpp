#include "services/SkinModule.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "services/ImageCode.h"
#include "services/ModuleLoader.h"
#include "services/NoImportLibraries.h"
#include "tests/support/services_PeImageBuilder.h"
#include "tests/support/services_TableResolver.h"

namespace pixora {
namespace {

using testing::GetU32;
using testing::PeImageBuilder;
using testing::PutU16;
using testing::PutU32;
using testing::TableResolver;
using B = PeImageBuilder;
using E = ModuleLoadError;

constexpr std::uint32_t kBase = 0x10000000;
constexpr std::uint32_t kTextAndData = B::kInitializedData | B::kRead | B::kWrite;

std::uint32_t ReadU32(std::uintptr_t address) {
  std::uint32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
  return value;
}

// The protection of the page at `address` as /proc/self/maps shows it
// ("r-xp"); empty when nothing is mapped there.
std::string PermissionsAt(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::string permissions;
    fields >> std::hex >> start >> dash >> end >> permissions;
    if (start <= address && address < end) return permissions;
  }
  return "";
}

// Holds an address range (inaccessible) so that no image can be mapped there.
class OccupiedRange {
 public:
  OccupiedRange(std::uintptr_t base, size_t size) : size_(size) {
    void* wanted = reinterpret_cast<void*>(base);
    void* got =
        ::mmap(wanted, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == wanted) {
      base_ = got;
    } else if (got != MAP_FAILED) {
      ::munmap(got, size);
    }
  }
  ~OccupiedRange() {
    if (base_) ::munmap(base_, size_);
  }
  OccupiedRange(const OccupiedRange&) = delete;
  OccupiedRange& operator=(const OccupiedRange&) = delete;
  bool held() const { return base_ != nullptr; }

 private:
  void* base_ = nullptr;
  size_t size_;
};

// Code, data holding absolute addresses of the code, a section without raw
// data, two named exports, a relocation block for the data (two HIGHLOW
// fix-ups, one of another type, one padding entry) and a last section that
// has no NUL at all.
struct SampleImage {
  B builder;
  std::uint32_t text = 0;
  std::uint32_t data = 0;
  std::uint32_t bss = 0;
  std::uint32_t exports = 0;
  std::uint32_t relocations = 0;
  std::uint32_t tail = 0;
  std::string bytes;

  // Section indices in the section table.
  static constexpr int kData = 1;
  static constexpr int kBss = 2;

  std::uint32_t file(std::uint32_t rva) const { return builder.FileOffset(rva); }
  std::uint32_t size_of_image() const { return builder.next_rva(); }
};

constexpr std::uint32_t kUntouchedByType = 0x11223344;
constexpr std::uint32_t kUntouchedPadding = 0x55667788;

SampleImage MakeSampleImage(std::uint32_t image_base = kBase) {
  SampleImage s;
  B& b = s.builder;
  b.image_base = image_base;
  s.text = b.AddSection(".text", std::string(0x40, '\xc3'), B::kExecute | B::kRead);
  s.data = b.next_rva();
  std::string data(16, '\0');
  PutU32(data, 0, image_base + s.text);
  PutU32(data, 4, image_base + s.text + 0x10);
  PutU32(data, 8, kUntouchedByType);
  PutU32(data, 12, kUntouchedPadding);
  b.AddSection(".data", data, kTextAndData);
  s.bss = b.AddSection(".bss", "", B::kUninitializedData | B::kRead | B::kWrite, 0x100);
  s.exports = b.AddExports({{"SkinH_AttachRes", s.text}, {"SkinH_AdjustHSV", s.text + 0x10}});
  // 0xA000: a 64-bit fix-up, not for a 32-bit image; 0x000C: padding.
  s.relocations = b.AddRelocations({{s.data, {0x3000, 0x3004, 0xA008, 0x000C}}});
  s.tail = b.AddSection(".tail", std::string(B::kPage, 'A'), B::kInitializedData | B::kRead);
  s.bytes = b.Build();
  return s;
}

TEST(SkinModule, LoadsAnImageWithoutImportsOrEntryPointAtItsPreferredBase) {
  const SampleImage s = MakeSampleImage();
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
  ASSERT_EQ(load.error, E::None);
  ASSERT_TRUE(load.module);
  const std::uintptr_t base = load.module->base();
  EXPECT_EQ(base, kBase);
  EXPECT_EQ(load.module->size(), s.size_of_image());
  EXPECT_EQ(
      std::memcmp(reinterpret_cast<const void*>(base + s.text), &s.bytes[s.file(s.text)], 0x40), 0);
  // Mapped where it was linked for: the addresses stay as they are.
  EXPECT_EQ(ReadU32(base + s.data), kBase + s.text);
  EXPECT_EQ(ReadU32(base + s.data + 4), kBase + s.text + 0x10);
  EXPECT_EQ(ReadU32(base + s.bss), 0u);
  // The mapped section headers know where their sections went.
  EXPECT_EQ(ReadU32(base + B::SectionHeader(SampleImage::kData) + 8), base + s.data);
}

TEST(SkinModule, FindsExportsByTheirExactName) {
  const SampleImage s = MakeSampleImage();
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
  ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
  const std::uintptr_t base = load.module->base();
  struct Case {
    const char* name;
    std::optional<std::uintptr_t> address;
  } cases[] = {
      {"SkinH_AttachRes", base + s.text}, {"SkinH_AdjustHSV", base + s.text + 0x10},
      {"skinh_attachres", std::nullopt},  {"SKINH_ADJUSTHSV", std::nullopt},
      {"SkinH_Attach", std::nullopt},     {"SkinH_AttachRes2", std::nullopt},
      {"test.dll", std::nullopt},         {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindExport(*load.module, c.name), c.address) << c.name;
}

TEST(SkinModule, ExportLookupFollowsTheNameTableInOrder) {
  B b;
  const std::uint32_t text = b.AddSection(".text", std::string(0x40, '\xc3'), B::kRead);
  const std::uint32_t exports = b.AddExports({{"Twice", text}, {"Twice", text + 4}, {"Far", text}});
  std::string image = b.Build();
  // The third name's ordinal points past the function table (three entries).
  PutU16(image, b.FileOffset(exports) + 40 + 3 * 4 + 3 * 4 + 2 * 2, 3);
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(image, no_libraries);
  ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
  EXPECT_EQ(FindExport(*load.module, "Twice"), load.module->base() + text);
  EXPECT_EQ(FindExport(*load.module, "Far"), std::nullopt);
}

TEST(SkinModule, DirectoriesBeyondTheirCountAreAbsent) {
  struct Case {
    std::uint32_t directory_count;
    bool exports_found;
  } cases[] = {{0, false}, {1, true}, {16, true}, {0xffffffff, true}};
  for (const Case& c : cases) {
    SampleImage s = MakeSampleImage();
    PutU32(s.bytes, B::kDirectoryCountField, c.directory_count);
    NoImportLibraries no_libraries;
    ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
    ASSERT_TRUE(load.module) << c.directory_count;
    EXPECT_EQ(FindExport(*load.module, "SkinH_AttachRes").has_value(), c.exports_found)
        << c.directory_count;
  }
}

// Where the image cannot have its preferred base: taken by another mapping,
// or not an address a mapping can start at.
TEST(SkinModule, AppliesHighLowRelocationsWhereThePreferredBaseCannotBeHad) {
  struct Case {
    const char* why;
    std::uint32_t preferred;
    bool occupy;
  } cases[] = {{"taken", kBase, true}, {"not page-aligned", kBase + 0x800, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SampleImage s = MakeSampleImage(c.preferred);
    std::optional<OccupiedRange> taken;
    if (c.occupy) {
      taken.emplace(c.preferred, s.size_of_image());
      ASSERT_TRUE(taken->held());
    }
    NoImportLibraries no_libraries;
    ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
    ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
    const std::uintptr_t base = load.module->base();
    EXPECT_NE(base, c.preferred);
    // Each HIGHLOW address moved by the distance, so it points into the
    // mapped code again; the other entries leave their words alone.
    EXPECT_EQ(ReadU32(base + s.data), base + s.text);
    EXPECT_EQ(ReadU32(base + s.data + 4), base + s.text + 0x10);
    EXPECT_EQ(ReadU32(base + s.data + 8), kUntouchedByType);
    EXPECT_EQ(ReadU32(base + s.data + 12), kUntouchedPadding);
    EXPECT_EQ(ReadU32(base + B::kImageBaseField), base);
    EXPECT_EQ(FindExport(*load.module, "SkinH_AdjustHSV"), base + s.text + 0x10);
  }
}

TEST(SkinModule, ABlockForPageZeroEndsTheRelocations) {
  B b;
  const std::uint32_t data_rva = b.next_rva();
  std::string data(4, '\0');
  PutU32(data, 0, 0x12345678);
  b.AddSection(".data", data, kTextAndData);
  b.AddRelocations({{0, {}}, {data_rva, {0x3000}}});
  const std::string image = b.Build();
  OccupiedRange taken(b.image_base, b.next_rva());
  ASSERT_TRUE(taken.held());
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(image, no_libraries);
  ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
  EXPECT_NE(load.module->base(), b.image_base);
  EXPECT_EQ(ReadU32(load.module->base() + data_rva), 0x12345678u);
}

TEST(SkinModule, SectionsGetTheProtectionOfTheirFlags) {
  B b;
  const std::string page(0x100, '\x01');
  struct Case {
    const char* name;
    std::string data;
    std::uint32_t characteristics;
    const char* permissions;
    std::uint32_t virtual_size = 0;
    std::uint32_t rva = 0;
  } cases[] = {
      {".text", page, B::kExecute | B::kRead, "r-xp"},
      {".xonly", page, B::kExecute, "--xp"},
      {".rdata", page, B::kInitializedData | B::kRead, "r--p"},
      {".data", page, kTextAndData, "rw-p"},
      {".wonly", page, B::kWrite, "rw-p"},
      {".none", page, 0, "---p"},
      {".discard", page, B::kRead | B::kDiscardable, "---p"},
      // Without raw data: the image's total of initialised or uninitialised
      // data is protected.
      {".idata0", "", B::kInitializedData | B::kRead, "r--p"},
      {".bss", "", B::kUninitializedData | B::kRead, "r--p", 0x100},
      // Without raw data and without a data kind nothing is protected.
      {".empty", "", B::kRead, "rw-p"},
  };
  for (Case& c : cases) c.rva = b.AddSection(c.name, c.data, c.characteristics, c.virtual_size);
  const std::string image = b.Build();
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(image, no_libraries);
  ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
  for (const Case& c : cases) {
    EXPECT_EQ(PermissionsAt(load.module->base() + c.rva), c.permissions) << c.name;
  }
  // The headers belong to no section and stay as mapped.
  EXPECT_EQ(PermissionsAt(load.module->base()), "rw-p");
}

TEST(SkinModule, FreeModuleUnmapsTheImage) {
  const SampleImage s = MakeSampleImage();
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
  ASSERT_TRUE(load.module);
  const std::uintptr_t base = load.module->base();
  ASSERT_NE(PermissionsAt(base + s.data), "");
  FreeModule(load.module);
  EXPECT_FALSE(load.module);
  EXPECT_EQ(PermissionsAt(base), "");
  EXPECT_EQ(PermissionsAt(base + s.data), "");
}

TEST(SkinModule, AnEntryPointThisProcessCannotRunFailsTheLoad) {
  for (std::uint16_t machine : {B::kMachineI386, std::uint16_t{0x1c4}, std::uint16_t{0x8664}}) {
    if (ImageCode::CanRun(machine)) continue;
    SampleImage s = MakeSampleImage();
    PutU16(s.bytes, B::kFileHeader, machine);
    PutU32(s.bytes, B::kEntryPointField, s.text);
    NoImportLibraries no_libraries;
    ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
    EXPECT_EQ(load.error, E::EntryPointNotCallable) << machine;
    EXPECT_FALSE(load.module);
    EXPECT_EQ(PermissionsAt(kBase), "");
  }
}

// Every shorter image lacks a header or a section's data.
TEST(SkinModule, TruncatedImagesFailToLoad) {
  const SampleImage s = MakeSampleImage();
  const std::uint32_t table_end = B::kSectionTable + 6 * B::kSectionHeaderSize;
  struct Case {
    size_t length;
    ModuleLoadError error;
  } cases[] = {
      {0, E::NotAnImage},
      {1, E::NotAnImage},
      {2, E::TruncatedHeaders},
      {0x3f, E::TruncatedHeaders},
      {0x40, E::TruncatedHeaders},
      {B::kNtOffset + 3, E::TruncatedHeaders},
      {B::kNtOffset + 4, E::TruncatedHeaders},
      {B::kOptionalHeader - 1, E::TruncatedHeaders},
      {B::kOptionalHeader + 1, E::TruncatedHeaders},
      {B::kSectionTable - 1, E::TruncatedHeaders},
      {table_end - 1, E::TruncatedHeaders},
      {table_end, E::TruncatedHeaders},
      {B::kHeadersSize - 1, E::TruncatedHeaders},
      {B::kHeadersSize, E::BadSection},
      {s.bytes.size() - 1, E::BadSection},
  };
  NoImportLibraries no_libraries;
  for (const Case& c : cases) {
    ModuleLoad load =
        LoadModuleFromMemory(std::string_view(s.bytes).substr(0, c.length), no_libraries);
    EXPECT_EQ(load.error, c.error) << c.length;
  }
  for (size_t length = 0; length < s.bytes.size(); ++length) {
    ModuleLoad load =
        LoadModuleFromMemory(std::string_view(s.bytes).substr(0, length), no_libraries);
    ASSERT_FALSE(load.module) << length;
    ASSERT_NE(load.error, E::None) << length;
  }
}

// A change to the sample image and the failure it must cause.
struct Damage {
  const char* what;
  std::function<void(std::string& image, const SampleImage& s)> apply;
  ModuleLoadError error;
};

void ExpectEachFails(const std::vector<Damage>& cases, std::uint32_t preferred_base = kBase) {
  for (const Damage& c : cases) {
    SampleImage s = MakeSampleImage(preferred_base);
    c.apply(s.bytes, s);
    NoImportLibraries no_libraries;
    ModuleLoad load = LoadModuleFromMemory(s.bytes, no_libraries);
    EXPECT_EQ(load.error, c.error) << c.what;
    EXPECT_FALSE(load.module) << c.what;
  }
}

TEST(SkinModule, DamagedHeadersFailTheLoad) {
  const auto size_of_image = [](std::string& image, std::uint32_t value) {
    PutU32(image, B::kSizeOfImageField, value);
  };
  ExpectEachFails({
      {"no MZ", [](auto& image, auto&) { PutU16(image, 0, 0x4d5a); }, E::NotAnImage},
      {"NT headers past the end", [](auto& image, auto&) { PutU32(image, 0x3c, 0xfffffff0); },
       E::TruncatedHeaders},
      {"NT headers straddling the end",
       [](auto& image, auto&) {
         PutU32(image, 0x3c, static_cast<std::uint32_t>(image.size() - 2));
       },
       E::TruncatedHeaders},
      {"no PE signature", [](auto& image, auto&) { PutU32(image, B::kNtOffset, 0x00014550); },
       E::NoPeSignature},
      {"optional header past the end",
       [](auto& image, auto&) { PutU16(image, B::kFileHeader + 16, 0xffff); }, E::TruncatedHeaders},
      {"optional header shorter than a PE32 one",
       [](auto& image, auto&) { PutU16(image, B::kFileHeader + 16, 0x40); }, E::BadHeaders},
      {"PE32+ optional header",
       [](auto& image, auto&) { PutU16(image, B::kOptionalHeader, 0x20b); }, E::UnsupportedFormat},
      {"section table past the end",
       [](auto& image, auto&) { PutU16(image, B::kFileHeader + 2, 0xffff); }, E::TruncatedHeaders},
      {"section table past the headers",
       [](auto& image, auto&) { PutU16(image, B::kFileHeader + 2, 20); }, E::BadHeaders},
      {"headers past the end",
       [&](auto& image, auto&) {
         PutU32(image, B::kSizeOfHeadersField, static_cast<std::uint32_t>(image.size() + 0x1000));
         size_of_image(image, 0x100000);
       },
       E::TruncatedHeaders},
      {"headers larger than the image", [&](auto& image, auto&) { size_of_image(image, 0x200); },
       E::BadHeaders},
      {"empty image", [&](auto& image, auto&) { size_of_image(image, 0); }, E::BadHeaders},
      {"image larger than 32-bit addresses reach",
       [&](auto& image, auto&) { size_of_image(image, 0xfffff000); }, E::NoAddressSpace},
  });
}

TEST(SkinModule, DamagedSectionsFailTheLoad) {
  const auto field = [](int section, std::uint32_t offset, std::uint32_t value) {
    return [=](std::string& image, const SampleImage&) {
      PutU32(image, B::SectionHeader(section) + offset, value);
    };
  };
  constexpr std::uint32_t kAddress = 12;
  constexpr std::uint32_t kRawSize = 16;
  constexpr std::uint32_t kRawPointer = 20;
  constexpr int kData = SampleImage::kData;
  ExpectEachFails({
      {"raw data past the end",
       [](auto& image, auto&) {
         PutU32(image, B::SectionHeader(kData) + 20,
                static_cast<std::uint32_t>(image.size() - 0x100));
       },
       E::BadSection},
      {"raw data offset wraps", field(kData, kRawPointer, 0xffffff00), E::BadSection},
      {"raw size wraps", field(kData, kRawSize, 0xffffffff), E::BadSection},
      {"section past the image end",
       [](auto& image, const SampleImage& s) {
         PutU32(image, B::SectionHeader(kData) + 12, s.size_of_image() - 0x100);
       },
       E::BadSection},
      {"section address wraps", field(kData, kAddress, 0xffffff00), E::BadSection},
      {"section without raw data past the image end",
       [](auto& image, const SampleImage& s) {
         PutU32(image, B::SectionHeader(SampleImage::kBss) + 12, s.size_of_image());
       },
       E::BadSection},
      {"section without raw data or data kind past the image end",
       [](auto& image, const SampleImage& s) {
         PutU32(image, B::SectionHeader(SampleImage::kBss) + 12, s.size_of_image());
         PutU32(image, B::SectionHeader(SampleImage::kBss) + 36, B::kRead);
       },
       E::BadSection},
      {"uninitialised data larger than the image",
       [](auto& image, auto&) { PutU32(image, B::kOptionalHeader + 12, 0xfffffff0); },
       E::BadSection},
  });
}

TEST(SkinModule, DamagedRelocationsFailTheLoad) {
  const SampleImage plain = MakeSampleImage();
  OccupiedRange taken(kBase, plain.size_of_image());
  ASSERT_TRUE(taken.held());
  const auto directory = [](std::uint32_t rva, std::uint32_t size) {
    return [=](std::string& image, const SampleImage&) {
      PutU32(image, B::Directory(B::kRelocationDirectory), rva);
      PutU32(image, B::Directory(B::kRelocationDirectory) + 4, size);
    };
  };
  const auto block = [](std::uint32_t offset,
                        std::function<std::uint32_t(const SampleImage&)> value) {
    return [=](std::string& image, const SampleImage& s) {
      PutU32(image, s.file(s.relocations) + offset, value(s));
    };
  };
  const auto fixed = [](std::uint32_t value) { return [=](const SampleImage&) { return value; }; };
  ExpectEachFails({
      {"directory past the image", directory(0xfffffff0, 0x20), E::BadRelocations},
      {"directory longer than the image",
       [](auto& image, const SampleImage& s) {
         PutU32(image, B::Directory(B::kRelocationDirectory) + 4, s.size_of_image());
       },
       E::BadRelocations},
      {"block size 0", block(4, fixed(0)), E::BadRelocations},
      {"block smaller than its header", block(4, fixed(4)), E::BadRelocations},
      {"block past the directory", block(4, fixed(18)), E::BadRelocations},
      {"fix-up past the image",
       block(0, [](const SampleImage& s) { return s.size_of_image() - 2; }), E::BadRelocations},
      {"fix-up page address wraps", block(0, fixed(0xffffffff)), E::BadRelocations},
  });
}

TEST(SkinModule, DamagedExportsFailTheLoad) {
  // Fields of the export directory and its tables.
  const auto at = [](std::uint32_t offset, std::function<std::uint32_t(const SampleImage&)> value) {
    return [=](std::string& image, const SampleImage& s) {
      PutU32(image, s.file(s.exports) + offset, value(s));
    };
  };
  const auto fixed = [](std::uint32_t value) { return [=](const SampleImage&) { return value; }; };
  const auto image_end = [](std::uint32_t back) {
    return [=](const SampleImage& s) { return s.size_of_image() - back; };
  };
  constexpr std::uint32_t kFunctionCount = 20;
  constexpr std::uint32_t kNameCount = 24;
  constexpr std::uint32_t kNameTable = 32;
  constexpr std::uint32_t kOrdinalTable = 36;
  constexpr std::uint32_t kFunctions = 40;
  constexpr std::uint32_t kNames = 48;
  constexpr std::uint32_t kOrdinals = 56;
  ExpectEachFails({
      {"directory past the image",
       [](auto& image, const SampleImage& s) {
         PutU32(image, B::Directory(B::kExportDirectory), s.size_of_image() - 20);
       },
       E::BadExports},
      {"directory address wraps",
       [](auto& image, auto&) { PutU32(image, B::Directory(B::kExportDirectory), 0xfffffff0); },
       E::BadExports},
      {"name table past the image", at(kNameTable, image_end(2)), E::BadExports},
      {"name count wrapping 32 bits", at(kNameCount, fixed(0x40000001)), E::BadExports},
      {"ordinal table past the image", at(kOrdinalTable, fixed(0xffffffff)), E::BadExports},
      {"name past the image", at(kNames, fixed(0xfffffff0)), E::BadExports},
      {"name without its end", at(kNames + 4, [](const SampleImage& s) { return s.tail; }),
       E::BadExports},
      {"function table past the image",
       [](auto& image, const SampleImage& s) {
         PutU32(image, s.file(s.exports) + kFunctionCount, 0x10000);
         PutU16(image, s.file(s.exports) + kOrdinals, 0xffff);
       },
       E::BadExports},
      {"function past the image", at(kFunctions, image_end(0)), E::BadExports},
  });
}

// An image with import data, followed by a last section without a NUL.
struct ImportImage {
  B builder;
  std::uint32_t imports = 0;
  std::string bytes;
  std::uint32_t file(std::uint32_t rva) const { return builder.FileOffset(rva); }
};

ImportImage MakeImportImage(const std::vector<B::ImportedLibrary>& libraries) {
  ImportImage i;
  i.builder.AddSection(".text", std::string(0x40, '\xc3'), B::kExecute | B::kRead);
  i.imports = i.builder.AddImports(libraries);
  i.builder.AddSection(".tail", std::string(B::kPage, 'A'), B::kInitializedData | B::kRead);
  i.bytes = i.builder.Build();
  return i;
}

// Two functions of one library, by name and by ordinal.
const std::vector<B::ImportedLibrary> kKernelImports = {
    {"KERNEL32.dll", {{"VirtualAlloc"}, {"", 7}}}};

TableResolver::Library KernelFunctions() {
  return {.by_name = {{"VirtualAlloc", 0x71000010}}, .by_ordinal = {{7, 0x71000070}}};
}

TEST(SkinModule, AnImageWithImportsFailsWithoutLibraries) {
  const ImportImage i = MakeImportImage(kKernelImports);
  NoImportLibraries no_libraries;
  ModuleLoad load = LoadModuleFromMemory(i.bytes, no_libraries);
  EXPECT_EQ(load.error, E::ImportLibraryMissing);
  EXPECT_FALSE(load.module);
  EXPECT_EQ(PermissionsAt(kBase), "");
}

TEST(SkinModule, BindsImportsThroughTheResolverAndClosesThemWhenFreed) {
  const ImportImage i = MakeImportImage({kKernelImports[0], {"USER32.dll", {{"MessageBoxA"}}}});
  TableResolver resolver({{"KERNEL32.dll", KernelFunctions()},
                          {"USER32.dll", {.by_name = {{"MessageBoxA", 0x72000020}}}}});
  ModuleLoad load = LoadModuleFromMemory(i.bytes, resolver);
  ASSERT_TRUE(load.module) << ::testing::PrintToString(load.error);
  const std::uintptr_t base = load.module->base();
  const std::uintptr_t kernel = base + i.builder.address_table(0);
  EXPECT_EQ(ReadU32(kernel), 0x71000010u);
  EXPECT_EQ(ReadU32(kernel + 4), 0x71000070u);
  EXPECT_EQ(ReadU32(kernel + 8), 0u);
  EXPECT_EQ(ReadU32(base + i.builder.address_table(1)), 0x72000020u);
  EXPECT_EQ(resolver.opened(), (std::vector<std::string>{"KERNEL32.dll", "USER32.dll"}));
  EXPECT_TRUE(resolver.closed().empty());
  FreeModule(load.module);
  EXPECT_EQ(resolver.closed(), (std::vector<std::string>{"USER32.dll", "KERNEL32.dll"}));
}

TEST(SkinModule, AFailedImportClosesTheLibrariesOpenedBeforeIt) {
  struct Case {
    const char* what;
    TableResolver::Library user32;
    bool user32_known;
    ModuleLoadError error;
  } cases[] = {
      {"unknown library", {}, false, E::ImportLibraryMissing},
      {"unknown function", {}, true, E::ImportFunctionMissing},
      {"address 0", {.by_name = {{"MessageBoxA", 0}}}, true, E::ImportFunctionMissing},
      {"address above 4 GiB",
       {.by_name = {{"MessageBoxA", static_cast<std::uintptr_t>(0xffffffffu) + 1}}},
       true,
       E::ImportOutOfReach},
  };
  const ImportImage i = MakeImportImage({kKernelImports[0], {"USER32.dll", {{"MessageBoxA"}}}});
  for (const Case& c : cases) {
    if (sizeof(std::uintptr_t) == 4 && c.error == E::ImportOutOfReach) continue;
    std::map<std::string, TableResolver::Library> libraries{{"KERNEL32.dll", KernelFunctions()}};
    if (c.user32_known) libraries["USER32.dll"] = c.user32;
    TableResolver resolver(libraries);
    ModuleLoad load = LoadModuleFromMemory(i.bytes, resolver);
    EXPECT_EQ(load.error, c.error) << c.what;
    EXPECT_FALSE(load.module) << c.what;
    // Closed last opened first.
    const std::vector<std::string> opened = resolver.opened();
    EXPECT_EQ(resolver.closed(), std::vector<std::string>(opened.rbegin(), opened.rend()))
        << c.what;
    EXPECT_FALSE(opened.empty()) << c.what;
  }
}

TEST(SkinModule, DamagedImportsFailTheLoad) {
  // Fields of the first import descriptor and its tables.
  constexpr std::uint32_t kNameTable = 0;
  constexpr std::uint32_t kLibraryName = 12;
  constexpr std::uint32_t kAddressTable = 16;
  struct Case {
    const char* what;
    std::uint32_t offset;  // 0xffffffff: the first name-table entry
    std::function<std::uint32_t(const ImportImage&)> value;
    ModuleLoadError error;
  };
  const auto fixed = [](std::uint32_t value) { return [=](const ImportImage&) { return value; }; };
  const auto image_end = [](std::uint32_t back) {
    return [=](const ImportImage& i) { return i.builder.next_rva() - back; };
  };
  const Case cases[] = {
      {"library name past the image", kLibraryName, fixed(0xfffffff0), E::BadImports},
      {"library name without its end", kLibraryName, image_end(1), E::BadImports},
      {"name table past the image", kNameTable, fixed(0xfffffff0), E::BadImports},
      {"function name past the image", 0xffffffff, fixed(0x7ffffff0), E::BadImports},
      {"address table past the image", kAddressTable, image_end(2), E::BadImports},
      // Without a name table the address table names the functions.
      {"no name table", kNameTable, fixed(0), E::None},
      // Descriptors end where the image ends.
      {"descriptors at the image end", 0xfffffffe, image_end(10), E::None},
  };
  for (const Case& c : cases) {
    ImportImage i = MakeImportImage(kKernelImports);
    const std::uint32_t descriptor = i.file(i.imports);
    if (c.offset == 0xffffffff) {
      PutU32(i.bytes, i.file(GetU32(i.bytes, descriptor + kNameTable)), c.value(i));
    } else if (c.offset == 0xfffffffe) {
      PutU32(i.bytes, B::Directory(B::kImportDirectory), c.value(i));
    } else {
      PutU32(i.bytes, descriptor + c.offset, c.value(i));
    }
    TableResolver resolver({{"KERNEL32.dll", KernelFunctions()}});
    ModuleLoad load = LoadModuleFromMemory(i.bytes, resolver);
    EXPECT_EQ(load.error, c.error) << c.what;
    EXPECT_EQ(load.module != nullptr, c.error == E::None) << c.what;
  }
}

// A table may name one function many times, so a few kilobytes of image can
// name the same bytes millions of times. A table of more names than a 16-bit
// ordinal tells apart, or of names above 16 MiB together, fails the load
// instead of being copied whole; tables at the limits still load.
TEST(SkinModule, ExportTablesBeyondWhatALibraryHoldsFailTheLoad) {
  struct Case {
    const char* what;
    std::uint32_t names;        // entries of the name table, all naming the same bytes
    std::uint32_t name_length;  // bytes of that name
    E error;
  };
  const Case cases[] = {
      {"65536 names", 65536, 8, E::None},
      {"65537 names", 65537, 8, E::BadExports},
      {"16 MiB of names", 16, 1 << 20, E::None},
      {"more than 16 MiB of names", 17, 1 << 20, E::BadExports},
  };
  for (const Case& c : cases) {
    B b;
    const std::uint32_t text =
        b.AddSection(".text", std::string(0x40, '\xc3'), B::kExecute | B::kRead);
    // Directory, one function, the name addresses, the ordinals (all 0), the name.
    const std::uint32_t rva = b.next_rva();
    const std::uint32_t functions = rva + 40;
    const std::uint32_t names = functions + 4;
    const std::uint32_t ordinals = names + 4 * c.names;
    const std::uint32_t name = ordinals + 2 * c.names;
    std::string data(name - rva + c.name_length + 1, '\0');
    PutU32(data, 20, 1);
    PutU32(data, 24, c.names);
    PutU32(data, 28, functions);
    PutU32(data, 32, names);
    PutU32(data, 36, ordinals);
    PutU32(data, functions - rva, text);
    for (std::uint32_t i = 0; i < c.names; ++i) PutU32(data, names - rva + 4 * i, name);
    std::fill_n(data.begin() + (name - rva), c.name_length, 'A');
    const auto size = static_cast<std::uint32_t>(data.size());
    b.AddSection(".edata", std::move(data), B::kInitializedData | B::kRead);
    b.SetDirectory(B::kExportDirectory, rva, size);

    NoImportLibraries no_libraries;
    ModuleLoad load = LoadModuleFromMemory(b.Build(), no_libraries);
    EXPECT_EQ(load.error, c.error) << c.what;
    ASSERT_EQ(load.module != nullptr, c.error == E::None) << c.what;
    if (load.module) {
      EXPECT_EQ(FindExport(*load.module, std::string(c.name_length, 'A')),
                load.module->base() + text)
          << c.what;
    }
  }
}

}  // namespace
}  // namespace pixora
