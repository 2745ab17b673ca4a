/*
 * Tests JsonDocument on a document held as GBK. TextAt reads a value either by a plain key or by a
 * path starting with "//" that uses dots and one-based brackets. MemberCount sizes an array or
 * object at a path. ParseBody accepts UTF-8, with or without a byte-order mark, or GBK. Every
 * lookup shown that misses returns empty text or zero, and a Parse that fails leaves nothing
 * readable.
 */
#include "text/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "text/CodePage.h"

namespace pixora {
namespace {

// GBK text as the program holds it (narrow literals are GBK).
const std::string kDocument =
    "{\"版本\": 3.8, \"更新说明\": \"修复\\u58c1纸\", \"count\": 12, \"big\": 12345678901234,"
    " \"neg\": -0.5, \"flag\": true, \"nothing\": null, \"a.b\": \"dotted\","
    " \"data\": {\"list\": [{\"url\": \"http://x/1.jpg\"}, {\"url\": \"壁纸\"}, {\"id\": 3}],"
    " \"empty\": []}, \"nested\": [[1, 2], [3]]}";

TEST(JsonDocumentTest, TextAtPaths) {
  JsonDocument document;
  document.Parse(kDocument);
  struct Case {
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {"版本", "3.8"},
      {"更新说明", "修复壁纸"},
      {"count", "12"},
      {"big", "12345678901234"},
      {"neg", "-0.5"},
      {"flag", "true"},
      {"nothing", ""},
      {"a.b", "dotted"},
      {"//data.list[1].url", "http://x/1.jpg"},
      {"//data.list[2].url", "壁纸"},
      {"//data.list[3].url", ""},
      {"//data.list[3].id", "3"},
      {"//data.list[0].url", ""},
      {"//data.list[4].url", ""},
      {"//data.list[-1].url", ""},
      {"//data.list[x].url", ""},
      {"//data.list[1.url", ""},
      {"//nested[1][2]", "2"},
      {"//nested[2][2]", ""},
      {"//nested[3]", ""},
      {"//data.empty", "[]"},
      {"missing", ""},
      {"//data.missing.url", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(document.TextAt(c.path), c.text) << c.path;
}

TEST(JsonDocumentTest, MemberCountLetsACallerVisitEveryElementFromOne) {
  JsonDocument document;
  document.Parse(kDocument);
  // An object counts its members and a number counts 0, so a missing path and a non-container look
  // the same to a caller.
  EXPECT_EQ(document.MemberCount("//data.list"), 3);
  EXPECT_EQ(document.MemberCount("//data.empty"), 0);
  EXPECT_EQ(document.MemberCount("//data"), 2);  // an object counts its members
  EXPECT_EQ(document.MemberCount("//data.missing"), 0);
  EXPECT_EQ(document.MemberCount("count"), 0);
  std::string visited;
  // The third element has no "url", so the loop adds an empty piece and the text ends in "||".
  for (int k = 1; k <= document.MemberCount("//data.list"); ++k) {
    visited += document.TextAt("//data.list[" + std::to_string(k) + "].url") + "|";
  }
  EXPECT_EQ(visited, "http://x/1.jpg|壁纸||");
}

// Answers arrive as UTF-8, with or without a byte-order mark, or as GBK.
TEST(JsonDocumentTest, ParseBodyTakesUtf8OrGbk) {
  const std::string gbk = "{\"tag\": \"壁纸\"}";
  const std::string utf8 = CodePage::GbkToUtf8(gbk);
  // The GBK body is tried last so that the UTF-8 forms cannot pass merely by being read as GBK.
  for (const std::string& body : {utf8, "\xEF\xBB\xBF" + utf8, gbk}) {
    JsonDocument document;
    document.ParseBody(body);
    EXPECT_EQ(document.TextAt("tag"), "壁纸") << body.size();
  }
}

TEST(JsonDocumentTest, BadTextEmptiesTheDocument) {
  JsonDocument document;
  document.Parse("{\"all\": \"one\"}");
  EXPECT_EQ(document.TextAt("all"), "one");
  for (const std::string bad : {"{\"all\": ", "not json", "", "{\"a\":1} trailing", "[1,]"}) {
    // A good parse comes first in each round, so an empty result proves that the bad Parse threw
    // away the earlier content.
    document.Parse("{\"all\": \"one\"}");
    document.Parse(bad);
    EXPECT_EQ(document.TextAt("all"), "") << bad;
    EXPECT_EQ(document.MemberCount("//data.list"), 0) << bad;
  }
  // Deep nesting neither throws nor overflows the stack.
  document.Parse(std::string(100000, '[') + std::string(100000, ']'));
  // Parsing again after the deep nesting shows the object is still usable.
  document.Parse("{\"all\": \"two\"}");
  EXPECT_EQ(document.TextAt("all"), "two");
  document.Clear();
  EXPECT_EQ(document.TextAt("all"), "");
}

}  // namespace
}  // namespace pixora
