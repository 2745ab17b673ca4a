/*
 * Checks WindowSkin, which loads a skin library from an in-memory PE image, finds two named
 * exports and calls them through a SkinLibraryCalls implementation. Each test builds a small image
 * with PeImageBuilder and passes it in together with a resolver for its imports and a call
 * recorder. Because the recorder stores every call as an RVA, expectations can be written from the
 * export table no matter where the image was mapped. Together the tests cover the step outcomes,
 * the clamping of colour values, the lookup of exports, load failure, the library's lifetime and
 * the refusal to run machine code of another architecture.
 */
#include "services/WindowSkin.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "services/ImageCode.h"
#include "services/NativeSkinCalls.h"
#include "services/NoImportLibraries.h"
#include "tests/support/services_PeImageBuilder.h"
#include "tests/support/services_TableResolver.h"

namespace pixora {
namespace {

using testing::PeImageBuilder;
using testing::TableResolver;
using B = PeImageBuilder;

// Records the library calls: which function (relative to the library's
// base) with which arguments.
class RecordingSkinCalls final : public SkinLibraryCalls {
 public:
  // The defaulted == lets whole call lists be compared at once; AdjustHsv calls are recorded with
  // an empty skin_data.
  struct Call {
    std::uint32_t function_rva;
    std::string skin_data;
    int hue;
    int saturation;
    int brightness;
    bool operator==(const Call&) const = default;
  };

  // Always reports success, so the results seen in the tests come only from WindowSkin's own
  // checks.
  bool AttachSkin(const SkinModule& library, std::uintptr_t function, std::string_view skin_data,
                  SkinHsv colour) override {
    calls.push_back({Rva(library, function), std::string(skin_data), colour.hue, colour.saturation,
                     colour.brightness});
    return true;
  }
  bool AdjustHsv(const SkinModule& library, std::uintptr_t function, SkinHsv colour) override {
    calls.push_back({Rva(library, function), "", colour.hue, colour.saturation, colour.brightness});
    return true;
  }

  std::vector<Call> calls;

 private:
  // Subtracts the loaded base, so the recorded value equals the export's RVA wherever the image
  // was mapped; the cast keeps the low 32 bits.
  static std::uint32_t Rva(const SkinModule& library, std::uintptr_t function) {
    return static_cast<std::uint32_t>(function - library.base());
  }
};

// A skin library image without entry point: each named export at its own
// place in the code, optionally with imports.
struct SkinLibrary {
  std::string bytes;
  std::map<std::string, std::uint32_t> rva;  // by export name
};

// Places exports 0x10 apart in a 0x100-byte .text section: with two exports the first is at the
// section's RVA and the second 0x10 after it. An import directory is added only when imports are
// given.
SkinLibrary MakeSkinLibrary(const std::vector<std::string>& exports,
                            const std::vector<B::ImportedLibrary>& imports = {}) {
  B b;
  SkinLibrary library;
  const std::uint32_t text =
      b.AddSection(".text", std::string(0x100, '\xc3'), B::kExecute | B::kRead);
  std::vector<B::Export> table;
  for (const std::string& name : exports) {
    const auto rva = text + 0x10 * static_cast<std::uint32_t>(table.size());
    table.push_back({name, rva});
    library.rva[name] = rva;
  }
  b.AddExports(table);
  if (!imports.empty()) b.AddImports(imports);
  library.bytes = b.Build();
  return library;
}

// The two export names that WindowSkin looks up, spelled in the exact case the lookup matches.
const std::vector<std::string> kBothExports = {"SkinH_AttachRes", "SkinH_AdjustHSV"};

// With an empty image both steps stop before any library call is made.
TEST(WindowSkin, WithoutALibraryImageNothingHappens) {
  NoImportLibraries no_libraries;
  RecordingSkinCalls calls;
  WindowSkin skin({.library_image = {}, .resolver = no_libraries, .calls = calls});
  EXPECT_EQ(skin.ApplySkin("skin", 0, 0), SkinResult::NoLibraryImage);
  EXPECT_EQ(skin.AdjustSkinColour(10, 10), SkinResult::NoLibraryImage);
  EXPECT_TRUE(calls.calls.empty());
}

TEST(WindowSkin, AttachesTheSkinThenShiftsItsClampedColour) {
  const SkinLibrary library = MakeSkinLibrary(kBothExports);
  NoImportLibraries no_libraries;
  RecordingSkinCalls calls;
  WindowSkin skin({.library_image = library.bytes, .resolver = no_libraries, .calls = calls});
  // Attach is called with colour 0, 0, 0; then the shift follows with hue 200 clamped to 180 and
  // saturation -150 clamped to -100, brightness 0.
  ASSERT_EQ(skin.ApplySkin(".SHE skin", 200, -150), SkinResult::Applied);
  const std::vector<RecordingSkinCalls::Call> expected = {
      {library.rva.at("SkinH_AttachRes"), ".SHE skin", 0, 0, 0},
      {library.rva.at("SkinH_AdjustHSV"), "", 180, -100, 0},
  };
  EXPECT_EQ(calls.calls, expected);
}

TEST(WindowSkin, AdjustSkinColourClampsHueAndSaturation) {
  struct Case {
    int hue;
    int saturation;
    int applied_hue;
    int applied_saturation;
  } cases[] = {
      {0, 0, 0, 0},
      {180, 100, 180, 100},
      {181, 101, 180, 100},
      {-180, -100, -180, -100},
      {-181, -101, -180, -100},
      {200, -150, 180, -100},
      {INT_MAX, INT_MIN, 180, -100},
      {INT_MIN, INT_MAX, -180, 100},
      {-37, 42, -37, 42},
  };
  const SkinLibrary library = MakeSkinLibrary(kBothExports);
  NoImportLibraries no_libraries;
  RecordingSkinCalls calls;
  WindowSkin skin({.library_image = library.bytes, .resolver = no_libraries, .calls = calls});
  for (const Case& c : cases) {
    calls.calls.clear();
    ASSERT_EQ(skin.AdjustSkinColour(c.hue, c.saturation), SkinResult::Applied);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].hue, c.applied_hue) << c.hue;
    EXPECT_EQ(calls.calls[0].saturation, c.applied_saturation) << c.saturation;
    EXPECT_EQ(calls.calls[0].brightness, 0);
    EXPECT_EQ(calls.calls[0].function_rva, library.rva.at("SkinH_AdjustHSV"));
  }
}

TEST(WindowSkin, AMissingExportEndsTheStep) {
  struct Case {
    std::vector<std::string> exports;
    SkinResult apply;
    size_t calls_by_apply;
    SkinResult adjust;
  } cases[] = {
      {{"skinh_attachres", "SkinH_AdjustHSV"}, SkinResult::ExportMissing, 0, SkinResult::Applied},
      {{"SkinH_AttachRes"}, SkinResult::ExportMissing, 1, SkinResult::ExportMissing},
      {{}, SkinResult::ExportMissing, 0, SkinResult::ExportMissing},
  };
  for (const Case& c : cases) {
    const SkinLibrary library = MakeSkinLibrary(c.exports);
    NoImportLibraries no_libraries;
    RecordingSkinCalls calls;
    WindowSkin skin({.library_image = library.bytes, .resolver = no_libraries, .calls = calls});
    EXPECT_EQ(skin.ApplySkin("skin", 0, 0), c.apply) << c.exports.size();
    EXPECT_EQ(calls.calls.size(), c.calls_by_apply) << c.exports.size();
    EXPECT_EQ(skin.AdjustSkinColour(0, 0), c.adjust) << c.exports.size();
  }
}

TEST(WindowSkin, AFailedLoadIsTriedAgainByTheNextStep) {
  // The resolver knows no library, so the KERNEL32.dll import cannot be bound. A failed load is
  // not kept: each step loads again, which is why the resolver is asked twice.
  const SkinLibrary library = MakeSkinLibrary(kBothExports, {{"KERNEL32.dll", {{"HeapAlloc"}}}});
  TableResolver knows_nothing;
  RecordingSkinCalls calls;
  WindowSkin skin({.library_image = library.bytes, .resolver = knows_nothing, .calls = calls});
  EXPECT_EQ(skin.ApplySkin("skin", 0, 0), SkinResult::LoadFailed);
  EXPECT_EQ(skin.last_load_error(), ModuleLoadError::ImportLibraryMissing);
  EXPECT_EQ(skin.AdjustSkinColour(0, 0), SkinResult::LoadFailed);
  EXPECT_EQ(knows_nothing.asked().size(), 2u);
  EXPECT_TRUE(calls.calls.empty());
}

// Two applies of two calls each plus one adjust make five calls on a library opened once;
// destroying the WindowSkin closes it exactly once.
TEST(WindowSkin, TheLibraryIsLoadedOnceAndKept) {
  const SkinLibrary library = MakeSkinLibrary(kBothExports, {{"KERNEL32.dll", {{"HeapAlloc"}}}});
  TableResolver resolver({{"KERNEL32.dll", {.by_name = {{"HeapAlloc", 0x7100}}}}});
  RecordingSkinCalls calls;
  {
    WindowSkin skin({.library_image = library.bytes, .resolver = resolver, .calls = calls});
    EXPECT_EQ(skin.ApplySkin("skin", 0, 0), SkinResult::Applied);
    EXPECT_EQ(skin.ApplySkin("skin", 0, 0), SkinResult::Applied);
    EXPECT_EQ(skin.AdjustSkinColour(5, 5), SkinResult::Applied);
    EXPECT_EQ(resolver.opened().size(), 1u);
    EXPECT_TRUE(resolver.closed().empty());
    EXPECT_EQ(calls.calls.size(), 5u);
  }
  EXPECT_EQ(resolver.closed().size(), 1u);
}

TEST(WindowSkin, TheProgramsCallsDoNotRunLibraryCodeThisProcessCannotRun) {
  // Skipped where this process can run 32-bit x86 code; elsewhere NativeSkinCalls refuses the i386
  // image and both steps report CannotCallLibrary.
  if (ImageCode::CanRun(B::kMachineI386)) GTEST_SKIP() << "this process can run 32-bit x86 code";
  const SkinLibrary library = MakeSkinLibrary(kBothExports);
  NoImportLibraries no_libraries;
  NativeSkinCalls native;
  WindowSkin skin({.library_image = library.bytes, .resolver = no_libraries, .calls = native});
  EXPECT_EQ(skin.ApplySkin("skin", 0, 0), SkinResult::CannotCallLibrary);
  EXPECT_EQ(skin.AdjustSkinColour(0, 0), SkinResult::CannotCallLibrary);
}

}  // namespace
}  // namespace pixora
