#include "services/ImageBytes.h"

namespace pixora {

std::optional<std::uint16_t> ImageBytes::U16(std::uint64_t offset) const {
  if (!Contains(offset, 2)) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + offset);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::optional<std::uint32_t> ImageBytes::U32(std::uint64_t offset) const {
  if (!Contains(offset, 4)) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + offset);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::optional<std::string_view> ImageBytes::CString(std::uint64_t offset) const {
  if (offset >= bytes_.size()) return std::nullopt;
  const std::string_view rest = bytes_.substr(offset);
  const size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

std::optional<std::string_view> ImageBytes::Slice(std::uint64_t offset,
                                                  std::uint64_t length) const {
  if (!Contains(offset, length)) return std::nullopt;
  return bytes_.substr(offset, length);
}

}  // namespace pixora
