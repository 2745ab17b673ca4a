// Writes the seed images of the loader target, built the way the loader
// tests build theirs: sections with data, exports, relocations, imports, an
// image that must be moved from its base, and one with an entry point.
// Usage: fuzz_pe_seeds OUTPUT_DIR

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/services_PeImageBuilder.h"

namespace {

using B = pixora::testing::PeImageBuilder;

std::string SampleImage(std::uint32_t image_base, std::uint32_t entry_point) {
  B b;
  b.image_base = image_base;
  const std::uint32_t text =
      b.AddSection(".text", std::string(0x40, '\xc3'), B::kExecute | B::kRead);
  const std::uint32_t data_rva = b.next_rva();
  std::string data(16, '\0');
  pixora::testing::PutU32(data, 0, image_base + text);
  pixora::testing::PutU32(data, 4, image_base + text + 0x10);
  b.AddSection(".data", data, B::kInitializedData | B::kRead | B::kWrite);
  b.AddSection(".bss", "", B::kUninitializedData | B::kRead | B::kWrite, 0x100);
  b.AddExports({{"SkinH_AttachRes", text}, {"SkinH_AdjustHSV", text + 0x10}, {"Twice", text}});
  b.AddRelocations({{data_rva, {0x3000, 0x3004, 0xA008, 0x000C}}});
  b.entry_point = entry_point;
  return b.Build();
}

std::string ImportImage(const std::vector<B::ImportedLibrary>& libraries) {
  B b;
  b.AddSection(".text", std::string(0x40, '\xc3'), B::kExecute | B::kRead);
  b.AddImports(libraries);
  return b.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_pe_seeds OUTPUT_DIR\n");
    return 2;
  }
  const std::string images[] = {
      SampleImage(0x10000000, 0),
      // Below the lowest address a process may map: the loader must relocate.
      SampleImage(0x1000, 0),
      SampleImage(0x10000000, 0x1000),
      ImportImage({{"KERNEL32.dll", {{"VirtualAlloc"}, {"", 7}}}}),
      ImportImage({{"KERNEL32.dll", {{"VirtualAlloc"}}}, {"USER32.dll", {{"MessageBoxA"}}}}),
  };
  int n = 0;
  for (const std::string& image : images) {
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(++n), std::ios::binary);
    out << image;
    if (!out) return 1;
  }
  return 0;
}
