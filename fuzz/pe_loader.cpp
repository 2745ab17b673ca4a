// The loader of library images from memory on arbitrary bytes: load, look up
// exports, free. The resolver knows the library of the loader tests' import
// images, so that images with imports get as far as binding them. No image
// code runs on this machine (only a 32-bit x86 process may call it).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/ModuleLoader.h"

namespace {

class FuzzResolver final : public pixora::ImportResolver {
 public:
  std::optional<pixora::LibraryHandle> LoadLibrary(std::string_view name) override {
    if (name != "KERNEL32.dll") return std::nullopt;
    ++open_;
    return pixora::LibraryHandle{1};
  }
  std::optional<std::uintptr_t> FindFunction(pixora::LibraryHandle,
                                             std::string_view name) override {
    if (name == "VirtualAlloc") return 0x71000010;
    return std::nullopt;
  }
  std::optional<std::uintptr_t> FindFunction(pixora::LibraryHandle,
                                             std::uint16_t ordinal) override {
    if (ordinal == 7) return 0x71000070;
    return std::nullopt;
  }
  void FreeLibrary(pixora::LibraryHandle) override {
    // Each library is closed once, and only one that was opened.
    if (open_ == 0) std::abort();
    --open_;
  }
  int open() const { return open_; }

 private:
  int open_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  FuzzResolver resolver;
  {
    pixora::ModuleLoad load = pixora::LoadModuleFromMemory(image, resolver);
    if (load.module) {
      for (std::string_view name : {"SkinH_AttachRes", "SkinH_AdjustHSV", "Twice", ""})
        (void)pixora::FindExport(*load.module, name);
      pixora::FreeModule(load.module);
      if (load.module) std::abort();
    }
  }
  if (resolver.open() != 0) std::abort();
  return 0;
}
