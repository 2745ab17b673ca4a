#include "http/JsonDocumentLoad.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/http_HttplibServer.h"
#include "tests/support/http_Socket.h"

namespace pixora {
namespace {

std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(JsonDocumentLoadTest, TakesUtf8WithOrWithoutBomAndGbkWhateverTheStatus) {
  test::HttplibServer server;
  // One request per connection: a connection libcurl keeps open would
  // otherwise hold the server's shutdown for its keep-alive time.
  server.server().set_keep_alive_max_count(1);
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
  serve("/failed.json", "{\"all\": \"server error\"}", 500);
  serve("/html.json", "<html>not found</html>", 404);
  serve("/broken.json", "{\"all\": ");
  ASSERT_TRUE(server.Start());

  struct Case {
    std::string path;
    std::string version;
    std::string all;
  };
  const Case cases[] = {
      {"/utf8.json", "3.9", "公告"},
      {"/bom.json", "3.9", "公告"},
      {"/gbk.json", "4.0", "公告"},
      // The body of any answer counts when it is JSON, whatever the status.
      {"/missing.json", "", "error page"},
      {"/failed.json", "", "server error"},
      {"/html.json", "", ""},
      {"/broken.json", "", ""},
  };
  for (const Case& c : cases) {
    JsonDocument document;
    document.Parse("{\"all\": \"earlier\"}");
    LoadJsonDocument(document, server.Url(c.path));
    EXPECT_EQ(document.TextAt("版本"), c.version) << c.path;
    EXPECT_EQ(document.TextAt("all"), c.all) << c.path;
  }

  int closed_port = 0;
  test::ListenLoopback(&closed_port);
  JsonDocument unreachable;
  unreachable.Parse("{\"all\": \"earlier\"}");
  LoadJsonDocument(unreachable, "http://127.0.0.1:" + std::to_string(closed_port) + "/index.json");
  EXPECT_EQ(unreachable.TextAt("all"), "");
}

}  // namespace
}  // namespace pixora
