#include "app/Endpoints.h"

#include <utility>

#include "platform/FileSystem.h"
#include "text/CodePage.h"

namespace pixora {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Well-formed UTF-8 with at least one multi-byte sequence; pure ASCII reads
// the same either way, and GBK text almost never passes.
bool LooksLikeUtf8(std::string_view s) {
  bool multibyte = false;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = c < 0x80           ? 0
                   : (c >> 5) == 0x6  ? 1
                   : (c >> 4) == 0xE  ? 2
                   : (c >> 3) == 0x1E ? 3
                                      : 9;
    if (extra == 9 || i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    multibyte = multibyte || extra > 0;
    i += extra + 1;
  }
  return multibyte;
}

}  // namespace

Endpoints Endpoints::Parse(std::string_view text) {
  std::string gbk;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) {
    gbk = CodePage::Utf8ToGbk(text.substr(kBom.size()));
  } else if (LooksLikeUtf8(text)) {
    gbk = CodePage::Utf8ToGbk(text);
  } else {
    gbk = std::string(text);
  }

  Endpoints e;
  const std::pair<const char*, std::string*> keys[] = {
      {"wallpaper", &e.wallpaper},
      {"wallpaper2", &e.wallpaper2},
      {"image_search", &e.image_search},
      {"hitokoto", &e.hitokoto},
      {"update_mirror1", &e.update_mirror1},
      {"update_mirror2", &e.update_mirror2},
      {"update_mirror3", &e.update_mirror3},
      {"notify", &e.notify},
      {"notify_target", &e.notify_target},
      {"sample_library", &e.sample_library},
      {"website", &e.website},
  };
  bool in_section = false;
  std::string_view rest = gbk;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      in_section = close != std::string_view::npos &&
                   EqualsIgnoringAsciiCase(Trim(line.substr(1, close - 1)), "endpoints");
      continue;
    }
    size_t eq = line.find('=');
    if (!in_section || eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    for (auto& [name, field] : keys)
      if (EqualsIgnoringAsciiCase(key, name)) *field = std::string(value);
  }
  return e;
}

Endpoints Endpoints::Load(std::string_view ini_path) {
  auto text = FileSystem::ReadFile(ini_path);
  return text ? Parse(*text) : Endpoints{};
}

}  // namespace pixora
