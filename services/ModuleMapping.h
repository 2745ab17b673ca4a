#pragma once
// The address range an image is mapped into: anonymous memory below 4 GiB
// (a 32-bit image holds its addresses in 32 bits), read-write until the
// sections get their own protection, unmapped on destruction. Every write
// and protection change is checked against the image's size.

#include <cstdint>
#include <string_view>

namespace pixora {

class ModuleMapping {
 public:
  ModuleMapping() = default;
  ~ModuleMapping();
  ModuleMapping(ModuleMapping&& other) noexcept;
  ModuleMapping& operator=(ModuleMapping&& other) noexcept;
  ModuleMapping(const ModuleMapping&) = delete;
  ModuleMapping& operator=(const ModuleMapping&) = delete;

  // Maps `size` bytes at `preferred_base` when that range is free, else
  // anywhere below 4 GiB; an empty mapping when neither is possible.
  [[nodiscard]] static ModuleMapping Reserve(std::uint32_t preferred_base, std::uint32_t size);

  bool empty() const { return base_ == nullptr; }
  std::uintptr_t base() const { return reinterpret_cast<std::uintptr_t>(base_); }
  std::uint32_t size() const { return size_; }
  // The image as mapped, size() bytes.
  std::string_view bytes() const { return {static_cast<const char*>(base_), size_}; }
  // Whether [offset, offset + length) lies inside the image.
  bool Contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  [[nodiscard]] bool Write(std::uint64_t offset, std::string_view data);
  [[nodiscard]] bool Zero(std::uint64_t offset, std::uint64_t length);
  [[nodiscard]] bool StoreU32(std::uint64_t offset, std::uint32_t value);
  // Sets PROT_* flags on every page that holds a byte of the range.
  [[nodiscard]] bool Protect(std::uint64_t offset, std::uint64_t length, int protection);
  // Gives the pages that hold a byte of the range back to the system and
  // makes them inaccessible.
  [[nodiscard]] bool Decommit(std::uint64_t offset, std::uint64_t length);

 private:
  ModuleMapping(void* base, std::uint32_t size, std::uint64_t mapped_size)
      : base_(base), size_(size), mapped_size_(mapped_size) {}
  // The page-aligned range that covers [offset, offset + length).
  bool PageRange(std::uint64_t offset, std::uint64_t length, char*& start,
                 std::uint64_t& bytes) const;
  void Release();

  void* base_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint64_t mapped_size_ = 0;
};

}  // namespace pixora
