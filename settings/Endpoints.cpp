/*
 * Builds Endpoints from ini text. The text is first made GBK, then each known key of [endpoints]
 * is looked up, and a key that is absent keeps the struct's default. Load reads the file and falls
 * back to all defaults when it cannot.
 */
#include "settings/Endpoints.h"

#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"
#include "settings/SettingsFile.h"
#include "text/CodePage.h"

namespace pixora {
Endpoints Endpoints::Parse(std::string_view text) {
  std::string gbk;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // The BOM is checked first so that it is dropped before conversion. IsUtf8 then catches UTF-8
  // text without a BOM.
  if (text.substr(0, kBom.size()) == kBom) {
    gbk = CodePage::Utf8ToGbk(text.substr(kBom.size()));
  } else if (CodePage::IsUtf8(text)) {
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
  // Passing the current value as the fallback is what keeps the defaults.
  for (auto& [name, field] : keys)
    *field = SettingsFile::ReadFromText(gbk, "endpoints", name, *field);
  return e;
}

Endpoints Endpoints::Load(std::string_view ini_path) {
  const FileValue<std::string> text = FileSystem::ReadFile(ini_path);
  if (text) return Parse(*text);
  // The file is optional: only one that is there but unreadable is worth a note.
  if (text.error() != ENOENT) NoteQuietFileFailure("Endpoints::Load", ini_path, text.result());
  return Endpoints{};
}

}  // namespace pixora
