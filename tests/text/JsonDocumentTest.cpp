#include "text/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/http_HttplibServer.h"
#include "tests/support/http_Socket.h"

namespace pixora {
namespace {

std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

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
      {"//data.empty", "[]"},
      {"missing", ""},
      {"//data.missing.url", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(document.TextAt(c.path), c.text) << c.path;
}

TEST(JsonDocumentTest, MemberCountLetsACallerVisitEveryElementFromOne) {
  JsonDocument document;
  document.Parse(kDocument);
  EXPECT_EQ(document.MemberCount("//data.list"), 3);
  EXPECT_EQ(document.MemberCount("//data.empty"), 0);
  EXPECT_EQ(document.MemberCount("//data.missing"), 0);
  EXPECT_EQ(document.MemberCount("count"), 0);
  std::string visited;
  for (int k = 1; k <= document.MemberCount("//data.list"); ++k) {
    visited += document.TextAt("//data.list[" + std::to_string(k) + "].url") + "|";
  }
  EXPECT_EQ(visited, "http://x/1.jpg|壁纸||");
}

TEST(JsonDocumentTest, BadTextEmptiesTheDocument) {
  JsonDocument document;
  document.Parse("{\"all\": \"one\"}");
  EXPECT_EQ(document.TextAt("all"), "one");
  for (const std::string bad : {"{\"all\": ", "not json", "", "{\"a\":1} trailing", "[1,]"}) {
    document.Parse("{\"all\": \"one\"}");
    document.Parse(bad);
    EXPECT_EQ(document.TextAt("all"), "") << bad;
    EXPECT_EQ(document.MemberCount("//data.list"), 0) << bad;
  }
  // Deep nesting neither throws nor overflows the stack.
  document.Parse(std::string(100000, '[') + std::string(100000, ']'));
  document.Parse("{\"all\": \"two\"}");
  EXPECT_EQ(document.TextAt("all"), "two");
  document.Clear();
  EXPECT_EQ(document.TextAt("all"), "");
}

TEST(JsonDocumentTest, LoadTakesUtf8WithOrWithoutBomAndGbk) {
  test::HttplibServer server;
  const std::string utf8 = Utf8(u8"{\"版本\": \"3.9\", \"all\": \"公告\"}");
  const std::string gbk = "{\"版本\": \"4.0\", \"all\": \"公告\"}";
  auto serve = [&server](const std::string& path, std::string body, int status = 200) {
    server.server().Get(path, [body, status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    });
  };
  serve("/utf8.json", utf8);
  serve("/bom.json", "\xEF\xBB\xBF" + utf8);
  serve("/gbk.json", gbk);
  serve("/missing.json", "{\"all\": \"error page\"}", 404);
  serve("/broken.json", "{\"all\": ");
  ASSERT_TRUE(server.Start());

  struct Case {
    std::string path;
    std::string version;
    std::string all;
  };
  const Case cases[] = {
      {"/utf8.json", "3.9", "公告"}, {"/bom.json", "3.9", "公告"}, {"/gbk.json", "4.0", "公告"},
      {"/missing.json", "", ""},     {"/broken.json", "", ""},
  };
  for (const Case& c : cases) {
    JsonDocument document;
    document.Parse("{\"all\": \"earlier\"}");
    document.Load(server.Url(c.path));
    EXPECT_EQ(document.TextAt("版本"), c.version) << c.path;
    EXPECT_EQ(document.TextAt("all"), c.all) << c.path;
  }

  int closed_port = 0;
  test::ListenLoopback(&closed_port);
  JsonDocument unreachable;
  unreachable.Parse("{\"all\": \"earlier\"}");
  unreachable.Load("http://127.0.0.1:" + std::to_string(closed_port) + "/index.json");
  EXPECT_EQ(unreachable.TextAt("all"), "");
}

}  // namespace
}  // namespace pixora
