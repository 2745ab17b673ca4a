/*
 * Reserves anonymous read-write memory for an image, first at its preferred base and otherwise
 * anywhere whose end stays at or below 4 GiB, and unmaps it when the owner goes away. size_ is the
 * image's size and bounds every write and protection change, while mapped_size_ is that size
 * rounded up to whole pages and is what gets unmapped. Moves hand the range over and leave the
 * source empty, so only one object unmaps it.
 */
#include "services/ModuleMapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace pixora {
namespace {

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;

// Read from the system once, on first use.
std::uint64_t PageSize() {
  static const std::uint64_t size = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// For example 0x1234 with 4096-byte pages gives 0x2000.
std::uint64_t RoundUp(std::uint64_t value, std::uint64_t page) {
  return (value + page - 1) / page * page;
}

bool BelowFourGiB(const void* base, std::uint64_t size) {
  return reinterpret_cast<std::uintptr_t>(base) + size <= kFourGiB;
}

void* MapAt(std::uint32_t address, std::uint64_t size) {
  // Zero would let mmap pick any address, which is MapLow's job.
  if (address == 0) return nullptr;
  void* wanted = reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
  // MAP_FIXED_NOREPLACE fails instead of replacing a mapping already there.
  void* got = ::mmap(wanted, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  // A kernel that does not know MAP_FIXED_NOREPLACE takes the address as a hint.
  if (got != wanted) {
    ::munmap(got, size);
    return nullptr;
  }
  return got;
}

void* MapLow(std::uint64_t size) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
#ifdef MAP_32BIT
  // Where MAP_32BIT exists the kernel places the mapping in the low 2 GiB; the check below still
  // covers systems without it.
  flags |= MAP_32BIT;
#endif
  void* got = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  if (!BelowFourGiB(got, size)) {
    ::munmap(got, size);
    return nullptr;
  }
  return got;
}

}  // namespace

ModuleMapping ModuleMapping::Reserve(std::uint32_t preferred_base, std::uint32_t size) {
  if (size == 0) return {};
  const std::uint64_t mapped = RoundUp(size, PageSize());
  // The sum is computed in 64 bits: a preferred base of 0xFFFFF000 with 0x2000 mapped bytes passes
  // 4 GiB and goes straight to MapLow.
  if (preferred_base + mapped <= kFourGiB) {
    if (void* base = MapAt(preferred_base, mapped)) return {base, size, mapped};
  }
  if (void* base = MapLow(mapped)) return {base, size, mapped};
  return {};
}

ModuleMapping::~ModuleMapping() {
  Release();
}

ModuleMapping::ModuleMapping(ModuleMapping&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_size_(std::exchange(other.mapped_size_, 0)) {}

ModuleMapping& ModuleMapping::operator=(ModuleMapping&& other) noexcept {
  if (this != &other) {
    Release();
    base_ = std::exchange(other.base_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_size_ = std::exchange(other.mapped_size_, 0);
  }
  return *this;
}

void ModuleMapping::Release() {
  if (base_) ::munmap(base_, mapped_size_);
  base_ = nullptr;
}

bool ModuleMapping::Write(std::uint64_t offset, std::string_view data) {
  if (!Contains(offset, data.size())) return false;
  if (!data.empty()) std::memcpy(static_cast<char*>(base_) + offset, data.data(), data.size());
  return true;
}

bool ModuleMapping::Zero(std::uint64_t offset, std::uint64_t length) {
  if (!Contains(offset, length)) return false;
  std::memset(static_cast<char*>(base_) + offset, 0, length);
  return true;
}

bool ModuleMapping::StoreU32(std::uint64_t offset, std::uint32_t value) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return Write(offset, {reinterpret_cast<const char*>(bytes), sizeof bytes});
}

bool ModuleMapping::PageRange(std::uint64_t offset, std::uint64_t length, char*& start,
                              std::uint64_t& bytes) const {
  // An empty range is refused. With 4096-byte pages, offset 0x1800 and length 0x1000 give start
  // 0x1000 and 0x2000 bytes, covering both touched pages.
  if (length == 0 || !Contains(offset, length)) return false;
  const std::uint64_t page = PageSize();
  const std::uint64_t first = offset / page * page;
  bytes = RoundUp(offset + length, page) - first;
  start = static_cast<char*>(base_) + first;
  return true;
}

bool ModuleMapping::Protect(std::uint64_t offset, std::uint64_t length, int protection) {
  char* start = nullptr;
  std::uint64_t bytes = 0;
  return PageRange(offset, length, start, bytes) && ::mprotect(start, bytes, protection) == 0;
}

bool ModuleMapping::Decommit(std::uint64_t offset, std::uint64_t length) {
  char* start = nullptr;
  std::uint64_t bytes = 0;
  // PROT_NONE makes any later access fault; MADV_DONTNEED then drops the pages' contents from this
  // private anonymous mapping.
  return PageRange(offset, length, start, bytes) && ::mprotect(start, bytes, PROT_NONE) == 0 &&
         ::madvise(start, bytes, MADV_DONTNEED) == 0;
}

}  // namespace pixora
