#pragma once
// Bounds-checked little-endian reads from the bytes of an image, either the
// file as given or the mapped copy. Offsets and lengths are taken as 64-bit
// values so that a 32-bit offset plus a 32-bit length can never wrap.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pixora {

class ImageBytes {
 public:
  explicit ImageBytes(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t size() const { return bytes_.size(); }
  // Whether [offset, offset + length) lies inside the bytes.
  bool Contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::optional<std::uint16_t> U16(std::uint64_t offset) const;
  std::optional<std::uint32_t> U32(std::uint64_t offset) const;
  // The NUL-terminated string at offset, without its NUL; none when the bytes
  // end before the NUL.
  std::optional<std::string_view> CString(std::uint64_t offset) const;
  // The length bytes at offset; none when they do not all lie inside.
  std::optional<std::string_view> Slice(std::uint64_t offset, std::uint64_t length) const;

 private:
  std::string_view bytes_;
};

}  // namespace pixora
