/*
 * Converts text between character sets with iconv, turning each unreadable or unwritable character
 * into one "?" of the target's unit width, and checks UTF-8 well-formedness by hand. Convert
 * drives iconv through an 8 KB buffer, skips bad input by SkipLength and resets state after each
 * skip; the GBK and UTF helpers wrap it and give an empty string when a name is unknown.
 */
#include "text/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace pixora {
namespace {

// Owns one iconv descriptor and closes it once, on destruction; copying is barred so it is never
// closed twice.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Unit width of the replacement "?" in the target encoding.
std::string QuestionMark(const char* to) {
  // The explicit length 2 keeps the zero byte, giving a two-byte unit.
  if (std::strncmp(to, "UTF-16", 6) == 0) return std::string("?\0", 2);
  return "?";
}

// Length of the input character that could not be converted, so that one
// character gives one "?" whatever its width.
size_t SkipLength(const char* from, const unsigned char* in, size_t left) {
  if (std::strncmp(from, "UTF-16", 6) == 0) {
    // In little-endian order the high byte comes second: a lead unit D800-DBFF followed by a trail
    // unit DC00-DFFF forms one four-byte character.
    if (left >= 4 && (in[1] & 0xFC) == 0xD8 && (in[3] & 0xFC) == 0xDC) return 4;
    return left >= 2 ? 2 : left;
  }
  if (std::strcmp(from, "UTF-8") == 0) {
    // The lead byte gives the length; the walk stops at a missing or non-continuation byte, so
    // that byte is read afresh instead of being swallowed.
    size_t n = in[0] >= 0xF0 ? 4 : in[0] >= 0xE0 ? 3 : in[0] >= 0xC0 ? 2 : 1;
    for (size_t i = 1; i < n; ++i)
      if (i >= left || (in[i] & 0xC0) != 0x80) return i;
    return n;
  }
  return 1;
}

}  // namespace

std::optional<std::string> CodePage::Convert(std::string_view bytes, const char* from,
                                             const char* to) {
  IconvHandle cd(to, from);
  if (!cd.valid()) return std::nullopt;
  std::string out;
  if (bytes.empty()) return out;
  out.reserve(bytes.size() * 2 + 16);
  const std::string mark = QuestionMark(to);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char buffer[8192];
  while (in_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t rc = iconv(cd.get(), &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    // E2BIG only means the buffer filled; its output is already appended, so the loop converts on.
    if (errno == E2BIG) continue;
    if (errno == EILSEQ || errno == EINVAL) {
      // Skip one input byte (unconvertible or truncated sequence) and mark it.
      out += mark;
      size_t skip = SkipLength(from, reinterpret_cast<const unsigned char*>(in), in_left);
      in += skip;
      in_left -= skip;
      // Resets the converter's shift state before resuming after the skipped bytes.
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    break;
  }
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  // With no input, iconv writes any closing shift sequence into the buffer.
  iconv(cd.get(), nullptr, nullptr, &dst, &dst_left);
  out.append(buffer, static_cast<size_t>(dst - buffer));
  return out;
}

namespace {
std::u16string AsU16(const std::string& bytes) {
  // An odd trailing byte is dropped by the halving.
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}
std::string_view AsBytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}
}  // namespace

bool CodePage::IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte must exist: an E0 lead as the final byte fails here.
    if (i + extra >= bytes.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and surrogate
    // code points.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string CodePage::GbkToUtf8(std::string_view gbk) {
  return Convert(gbk, "GBK", "UTF-8").value_or("");
}
std::string CodePage::Utf8ToGbk(std::string_view utf8) {
  return Convert(utf8, "UTF-8", "GBK").value_or("");
}
std::u16string CodePage::GbkToUtf16(std::string_view gbk) {
  return AsU16(Convert(gbk, "GBK", "UTF-16LE").value_or(""));
}
std::string CodePage::Utf16ToGbk(std::u16string_view utf16) {
  return Convert(AsBytes(utf16), "UTF-16LE", "GBK").value_or("");
}

}  // namespace pixora
