/*
 * Turns the endpoints settings text into an Endpoints value. The text is first brought to GBK: a
 * UTF-8 BOM is stripped and the rest converted, text that passes LooksLikeUtf8 is converted, and
 * anything else is taken as it is. Each key is then read from the "endpoints" section. Load
 * returns a default Endpoints when the file cannot be read.
 */
#include "app/Endpoints.h"

#include <utility>

#include "platform/FileSystem.h"
#include "settings/SettingsFile.h"
#include "text/CodePage.h"

namespace pixora {
namespace {

// Well-formed UTF-8 with at least one multi-byte sequence; pure ASCII reads
// the same either way, and GBK text almost never passes.
bool LooksLikeUtf8(std::string_view s) {
  bool multibyte = false;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes. For example, 0xE4 >> 4 == 0xE gives 2;
    // 9 marks a byte that cannot start a sequence.
    size_t extra = c < 0x80           ? 0
                   : (c >> 5) == 0x6  ? 1
                   : (c >> 4) == 0xE  ? 2
                   : (c >> 3) == 0x1E ? 3
                                      : 9;
    // The whole sequence must fit in the text. For "\xC3\xA9" (size 2) at i = 0 with extra = 1,
    // the check 1 >= 2 is false, so the pair is accepted.
    if (extra == 9 || i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    multibyte = multibyte || extra > 0;
    i += extra + 1;
  }
  // Pure ASCII returns false, so it is copied unchanged below.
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
  // Each lookup's default is the field's current value, so a missing key leaves the default of
  // Endpoints{}.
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
  for (auto& [name, field] : keys)
    *field = SettingsFile::ReadFromText(gbk, "endpoints", name, *field);
  return e;
}

Endpoints Endpoints::Load(std::string_view ini_path) {
  auto text = FileSystem::ReadFile(ini_path);
  return text ? Parse(*text) : Endpoints{};
}

}  // namespace pixora
