#include "settings/SettingsFile.h"

#include <cerrno>
#include <optional>

#include "platform/FileSystem.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsGbkLead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

// Bytes of the character that starts at `pos`: a GBK trail byte may look like
// an ASCII letter or bracket, so scans step over whole characters.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  return IsGbkLead(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// What a caller's buffer of kReadBufferSize bytes receives: at most one byte
// less than the buffer, never half a character.
std::string CutToBuffer(std::string_view value) {
  constexpr std::size_t kMax = SettingsFile::kReadBufferSize - 1;
  if (value.size() <= kMax) return std::string(value);
  std::size_t end = 0;
  while (end < value.size()) {
    const std::size_t n = CharLength(value, end);
    if (end + n > kMax) break;
    end += n;
  }
  return std::string(value.substr(0, end));
}

struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // one past the last byte before the line break
  std::size_t next;   // first byte of the following line
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) {
      lines.push_back({pos, text.size(), text.size()});
      break;
    }
    lines.push_back({pos, lf, lf + 1});
    pos = lf + 1;
  }
  return lines;
}

enum class LineKind { Blank, Section, Comment, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Blank;
  std::string_view name;   // section or key name
  std::string_view value;  // key value, blanks removed
};

ParsedLine ParseLine(std::string_view raw) {
  const std::string_view line = Trim(raw);
  if (line.empty()) return {};
  if (line.front() == '[') {
    std::size_t close = 1;
    while (close < line.size() && line[close] != ']') close += CharLength(line, close);
    return {LineKind::Section, Trim(line.substr(1, close - 1)), {}};
  }
  if (line.front() == ';') return {LineKind::Comment, {}, {}};
  const std::size_t eq = line.find('=');  // '=' is never part of a GBK character
  if (eq == std::string_view::npos) return {LineKind::Other, line, {}};
  return {LineKind::Key, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

std::string_view LineBreakOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  return lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r') ? "\n" : "\r\n";
}

bool HoldsLineBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Whether the text survives a write and a read back as the same name.
bool IsValidName(std::string_view name) {
  return !name.empty() && !HoldsLineBreak(name) && Trim(name) == name;
}

// Lines are put together by appending to one string: GCC 12 at -O2 takes
// chains of operator+ that start with a literal for overlapping copies
// (a false -Wrestrict).
std::string SectionHeader(std::string_view section) {
  std::string header;
  header.reserve(section.size() + 2);
  header.append("[").append(section).append("]");
  return header;
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  return line;
}

bool CanWrite(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsValidName(section) || !IsValidName(key) || HoldsLineBreak(value)) return false;
  if (key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
    return false;
  // The header line must give the name back, so no "]" may end it early.
  return ParseLine(SectionHeader(section)).name == section;
}

// Sets `key` in the text of a whole file: the first matching key of the
// matching sections is replaced in place; a new key goes after the last entry
// of the first matching section; a new section goes at the end.
void SetKey(std::string& text, std::string_view section, std::string_view key,
            std::string_view value) {
  const std::string_view line_break = LineBreakOf(text);
  std::optional<std::size_t> insert_at;
  bool in_section = false;
  bool in_first_section = false;
  for (const Line& line : SplitLines(text)) {
    const ParsedLine parsed =
        ParseLine(std::string_view(text).substr(line.begin, line.end - line.begin));
    if (parsed.kind == LineKind::Section) {
      in_section = SameText(parsed.name, section, CaseRule::Insensitive);
      in_first_section = in_section && !insert_at;
      if (in_first_section) insert_at = line.next;
      continue;
    }
    if (!in_section) continue;
    if (parsed.kind == LineKind::Key && SameText(parsed.name, key, CaseRule::Insensitive)) {
      std::size_t end = line.end;
      if (end > line.begin && text[end - 1] == '\r') --end;
      // Built before the replacement: the name points into `text`.
      const std::string replacement = KeyLine(parsed.name, value);
      text.replace(line.begin, end - line.begin, replacement);
      return;
    }
    if (in_first_section && parsed.kind != LineKind::Blank) insert_at = line.next;
  }

  const bool new_section = !insert_at;
  if (new_section) insert_at = text.size();
  std::string entry;
  // A last line without its line break gets one before anything follows it.
  if (*insert_at == text.size() && !text.empty() && text.back() != '\n') entry.append(line_break);
  if (new_section) entry.append(SectionHeader(section)).append(line_break);
  entry.append(KeyLine(key, value)).append(line_break);
  text.insert(*insert_at, entry);
}

}  // namespace

SettingsFile::SettingsFile(std::string gbk_path) : path_(std::move(gbk_path)) {}

std::string SettingsFile::Read(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  const FileValue<std::string> text = FileSystem::ReadFile(path_);
  if (!text) {
    // A missing file is only a first start; anything else is worth a note.
    if (text.error() != ENOENT) NoteQuietFileFailure("SettingsFile::Read", path_, text.result());
    return CutToBuffer(fallback);
  }
  return ReadFromText(*text, section, key, fallback);
}

std::string SettingsFile::ReadFromText(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view fallback) {
  bool in_section = false;
  for (const Line& line : SplitLines(text)) {
    const ParsedLine parsed = ParseLine(text.substr(line.begin, line.end - line.begin));
    if (parsed.kind == LineKind::Section) {
      in_section = SameText(parsed.name, section, CaseRule::Insensitive);
    } else if (in_section && parsed.kind == LineKind::Key &&
               SameText(parsed.name, key, CaseRule::Insensitive)) {
      return CutToBuffer(StripQuotes(parsed.value));
    }
  }
  return CutToBuffer(fallback);
}

FileResult SettingsFile::Write(std::string_view section, std::string_view key,
                               std::string_view value) {
  return Write(section, {Entry(key, value)});
}

FileResult SettingsFile::Write(std::string_view section, const std::vector<Entry>& entries) {
  if (entries.empty()) return {};
  for (const Entry& entry : entries)
    if (!CanWrite(section, entry.first, entry.second)) return FileResult::Failure(EINVAL);
  const FileValue<std::string> old_text = FileSystem::ReadFile(path_);
  // A file that exists but cannot be read is left alone rather than replaced
  // by one that has lost its other keys.
  if (!old_text && FileSystem::Exists(path_)) return old_text.result();
  std::string text = old_text.value_or(std::string());
  for (const Entry& entry : entries) SetKey(text, section, entry.first, entry.second);
  if (old_text && text == *old_text) return {};
  return FileSystem::WriteFileAtomic(path_, text);
}

}  // namespace pixora
