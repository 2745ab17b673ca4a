/*
 * Checks how Endpoints gets its service addresses: Load reads an ini file by path, and Parse takes
 * the text itself. Only keys under an endpoints section heading count, and that heading and the
 * keys are matched without regard to case or surrounding spaces. Values are trimmed and unquoted.
 * Keys the file does not set keep their built-in defaults, and a UTF-8 file, with or without a
 * byte order mark, comes back as GBK text.
 */
#include "settings/Endpoints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "text/CodePage.h"

namespace pixora {
namespace {

TEST(Endpoints, MissingFileKeepsTheBuiltInDefaults) {
  // A path that cannot exist yields the defaults, and sample_library and update_mirror1 come back
  // empty.
  Endpoints e = Endpoints::Load("/nonexistent/pixora/endpoints.ini");
  EXPECT_EQ(e.wallpaper, "http://wallpaper.apc.360.cn");
  EXPECT_EQ(e.wallpaper2, "http://wp.birdpaper.com.cn");
  EXPECT_EQ(e.image_search, "https://image.so.com");
  EXPECT_EQ(e.hitokoto, "https://v1.hitokoto.cn/");
  EXPECT_EQ(e.sample_library, "");
  EXPECT_EQ(e.update_mirror1, "");
}

TEST(Endpoints, ReadsOnlyTheEndpointsSectionIgnoringCaseAndBlanks) {
  // The same key under [other] and [later] must be ignored. The heading "[ ENDPOINTS ]" shows that
  // the section name is trimmed and case-folded, and "notify=" sets an explicitly empty value.
  Endpoints e = Endpoints::Parse(
      "; comment\r\n"
      "[other]\r\n"
      "wallpaper=http://wrong\r\n"
      "[ ENDPOINTS ]\r\n"
      "  Wallpaper = http://127.0.0.1:8080 \r\n"
      "sample_library=\"http://127.0.0.1:9/库\"\r\n"
      "update_mirror1=http://127.0.0.1:1/\r\n"
      "notify=\r\n"
      "unknown=x\r\n"
      "[later]\r\n"
      "website=http://wrong\r\n");
  EXPECT_EQ(e.wallpaper, "http://127.0.0.1:8080");
  EXPECT_EQ(e.sample_library, "http://127.0.0.1:9/库");  // GBK as written in the file
  EXPECT_EQ(e.update_mirror1, "http://127.0.0.1:1/");
  EXPECT_EQ(e.notify, "");
  EXPECT_EQ(e.website, "");
  EXPECT_EQ(e.image_search, "https://image.so.com");
}

// Every key the file may hold reaches its own address.
TEST(Endpoints, EveryKeyOfTheFileIsRead) {
  // Member pointers pair each key with its field. One loop writes the file and the other checks
  // every field, so two keys stored into the same member would fail.
  const std::pair<const char*, std::string Endpoints::*> keys[] = {
      {"wallpaper", &Endpoints::wallpaper},
      {"wallpaper2", &Endpoints::wallpaper2},
      {"image_search", &Endpoints::image_search},
      {"hitokoto", &Endpoints::hitokoto},
      {"update_mirror1", &Endpoints::update_mirror1},
      {"update_mirror2", &Endpoints::update_mirror2},
      {"update_mirror3", &Endpoints::update_mirror3},
      {"notify", &Endpoints::notify},
      {"notify_target", &Endpoints::notify_target},
      {"sample_library", &Endpoints::sample_library},
      {"website", &Endpoints::website},
  };
  std::string text = "[endpoints]\r\n";
  for (const auto& [key, field] : keys)
    text += std::string(key) + "=http://127.0.0.1/" + key + "\r\n";
  const Endpoints e = Endpoints::Parse(text);
  for (const auto& [key, field] : keys) EXPECT_EQ(e.*field, std::string("http://127.0.0.1/") + key);
}

TEST(Endpoints, Utf8FilesWithOrWithoutBomComeBackAsGbk) {
  // The GBK literal is turned into UTF-8 to build the file. Load must convert it back for the
  // comparison with the same GBK literal to hold.
  const std::string utf8 = CodePage::GbkToUtf8("[endpoints]\nsample_library=http://h/示例图库\n");
  for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8}) {
    auto path = std::filesystem::temp_directory_path() / "pixora-endpoints-test.ini";
    // Binary mode writes the bytes exactly, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(Endpoints::Load(path.string()).sample_library, "http://h/示例图库");
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace pixora
