#include "text/ScriptUnescape.h"

#include "text/CodePage.h"
#include "text/DecodeBytes.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

// Protect line breaks and single quotes on their way through a quoted script string.
constexpr std::string_view kLineBreakPlaceholder = "{$}";
constexpr std::string_view kQuoteStandIn = "’";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Value of `digits` hexadecimal digits at `at`, or -1.
int HexAt(std::u16string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return -1;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int digit = HexValue(text[at + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool IsOctal(char16_t c) {
  return c >= u'0' && c <= u'7';
}

// The escapes of a script string literal. A backslash before any other
// character is dropped; line breaks and a final backslash, which would end the
// literal in a script, stand as they are (line continuations are gone already).
std::u16string ApplyLiteralEscapes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const char16_t next = text[++i];
    switch (next) {
      case u'b':
        out += u'\b';
        break;
      case u'f':
        out += u'\f';
        break;
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      case u't':
        out += u'\t';
        break;
      case u'x':
      case u'u': {
        const size_t digits = next == u'x' ? 2 : 4;
        const int value = HexAt(text, i + 1, digits);
        if (value < 0) {
          out += next;
        } else {
          out += static_cast<char16_t>(value);
          i += digits;
        }
        break;
      }
      default:
        if (IsOctal(next)) {
          // Legacy octal escapes: up to three digits from 0-3, up to two from 4-7.
          int value = next - u'0';
          const size_t max_digits = next <= u'3' ? 3 : 2;
          for (size_t n = 1; n < max_digits && i + 1 < text.size() && IsOctal(text[i + 1]); ++n)
            value = value * 8 + (text[++i] - u'0');
          out += static_cast<char16_t>(value);
        } else {
          out += next;  // \' \" \\ \/, \v (the legacy engine reads v) and the rest
        }
    }
  }
  return out;
}

// A backslash before a raw line break (LF, CR or CR LF) continues the script
// string on the next line: both vanish. The walk goes character by character,
// so that an escaped backslash ("\\") does not count and the second byte of a
// two-byte character is never read as a backslash.
std::string RemoveLineContinuations(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      out += text[i++];
      continue;
    }
    const char next = text[i + 1];
    if (next == '\n' || next == '\r') {
      i += 2;
      if (next == '\r' && i < text.size() && text[i] == '\n') ++i;
      continue;
    }
    // The backslash and the whole character it escapes.
    const size_t width = static_cast<unsigned char>(next) >= 0x80 ? 3 : 2;
    out.append(text.substr(i, width));
    i += width;
  }
  return out;
}

// "%HH" and "%uHHHH" become the characters with those codes; any other "%" stays.
std::u16string Unescape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'%') {
      int value = -1;
      if (i + 1 < text.size() && text[i + 1] == u'u' && (value = HexAt(text, i + 2, 4)) >= 0) {
        out += static_cast<char16_t>(value);
        i += 5;
        continue;
      }
      if ((value = HexAt(text, i + 1, 2)) >= 0) {
        out += static_cast<char16_t>(value);
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string ScriptUnescape(std::string_view text) {
  std::string prepared = ReplaceAll(RemoveLineContinuations(text), "\r\n", kLineBreakPlaceholder);
  if (!prepared.empty() && prepared.front() == '\r') prepared.erase(0, 1);
  prepared = ReplaceAll(prepared, "\\u", "%u");
  prepared = ReplaceAll(prepared, "'", kQuoteStandIn);

  std::string result;
  const std::u16string wide = CodePage::GbkToUtf16(prepared);
  if (!wide.empty()) result = CodePage::Utf16ToGbk(Unescape(ApplyLiteralEscapes(wide)));
  // Should the conversion itself fail, the text read as UTF-16 is still some answer.
  if (result.empty()) result = DecodeBytes(prepared, "unicode");

  result = ReplaceAll(result, kQuoteStandIn, "'");
  return ReplaceAll(result, kLineBreakPlaceholder, "\r\n");
}

}  // namespace pixora
