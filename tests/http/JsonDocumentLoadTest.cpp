/*
 * Tests LoadJsonDocument, which fetches a URL into a JsonDocument. Every case first parses a
 * document holding "earlier", so an expected empty value proves the load discarded the old
 * contents instead of keeping them on failure. The first test serves fixed bodies from an httplib
 * server: UTF-8 with and without a byte order mark, a non-UTF-8 body, JSON error pages, HTML and a
 * truncated body. It also covers an unreachable port. The second test uses a faulty range-file
 * server, each case under a guard that must not fire.
 */
#include "http/JsonDocumentLoad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/StopAfterDeadline.h"
#include "tests/support/http_HttplibServer.h"
#include "tests/support/http_RangeFileServer.h"
#include "tests/support/http_Socket.h"

namespace pixora {
namespace {

// Reinterprets the char8_t literal's bytes as char so they can build a std::string; the bytes stay
// UTF-8.
std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(JsonDocumentLoadTest, TakesUtf8WithOrWithoutBomAndGbkWhateverTheStatus) {
  test::HttplibServer server;
  // One request per connection: a connection libcurl keeps open would
  // otherwise hold the server's shutdown for its keep-alive time.
  server.server().set_keep_alive_max_count(1);
  const std::string utf8 = Utf8(u8"{\"版本\": \"3.9\", \"all\": \"公告\"}");
  // A plain literal, so its bytes follow the compiler's execution character set rather than the u8
  // encoding above. This is the body served for the gbk case.
  const std::string gbk = "{\"版本\": \"4.0\", \"all\": \"公告\"}";
  // Captures body and status by value, because the handler runs long after serve has returned.
  auto serve = [&server](const std::string& path, std::string body, int status = 200) {
    server.server().Get(path, [body, status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    });
  };
  serve("/utf8.json", utf8);
  // EF BB BF is the UTF-8 byte order mark; the expected result is the same as for the plain UTF-8
  // body.
  serve("/bom.json", "\xEF\xBB\xBF" + utf8);
  serve("/gbk.json", gbk);
  serve("/missing.json", "{\"all\": \"error page\"}", 404);
  serve("/failed.json", "{\"all\": \"server error\"}", 500);
  // Neither the HTML page nor the truncated body is JSON, so both must leave the document empty.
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
    // Seeding "earlier" makes an expected "" prove the earlier value was discarded.
    document.Parse("{\"all\": \"earlier\"}");
    LoadJsonDocument(document, server.Url(c.path));
    EXPECT_EQ(document.TextAt("版本"), c.version) << c.path;
    EXPECT_EQ(document.TextAt("all"), c.all) << c.path;
  }

  int closed_port = 0;
  // Only the port number is used; the request to it must fail, and that failure too has to clear
  // the document.
  test::ListenLoopback(&closed_port);
  JsonDocument unreachable;
  unreachable.Parse("{\"all\": \"earlier\"}");
  LoadJsonDocument(unreachable, "http://127.0.0.1:" + std::to_string(closed_port) + "/index.json");
  EXPECT_EQ(unreachable.TextAt("all"), "");
}

// Only a whole answer is parsed: a page cut in half is not taken for the
// whole one even where its first half is JSON too.
TEST(JsonDocumentLoadTest, FaultServers) {
  using test::RangeFault;
  struct Case {
    std::string name;
    test::RangeFileOptions server;
    int timeout_seconds;
    std::string all;
  };
  // Only the slow answer and the two JSON error pages leave a value. Every other fault, including
  // the 206 whose Content-Range starts elsewhere, must leave the document empty.
  const Case cases[] = {
      {"dropped mid-body", test::PageFault(RangeFault::DropMidBody), 1, ""},
      {"never answers", test::PageFault(RangeFault::Silent), 1, ""},
      {"a byte a second", test::PageFault(RangeFault::ByteASecond), 2, "served"},
      {"500 page", test::PageFault(RangeFault::ServerError), 1, "error page"},
      {"404 page", test::PageFault(RangeFault::NotFound), 1, "error page"},
      {"redirect loop", test::PageFault(RangeFault::RedirectLoop), 1, ""},
      {"status line not HTTP", test::PageFault(RangeFault::NotHttp), 1, ""},
      {"1 MiB of headers", test::PageFault(RangeFault::HugeHeaders), 1, ""},
      {"1 GiB body", test::GiantFile(test::FileBytes::Plain), 1, ""},
      {"206 with a wrong Content-Range", {.size = 10000, .fault = RangeFault::WrongStart}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RangeFileServer server(c.server);
    JsonDocument document;
    document.Parse("{\"all\": \"earlier\"}");
    // The guard fires 5 seconds after the load's own time-out, so it fires only if
    // LoadJsonDocument overruns that time-out.
    const test::StopAfterDeadline hang_guard(std::chrono::seconds(c.timeout_seconds + 5));
    LoadJsonDocument(document, server.Url("/index.json"), {.timeout_seconds = c.timeout_seconds});
    EXPECT_FALSE(hang_guard.Fired());
    EXPECT_EQ(document.TextAt("all"), c.all);
  }
}

}  // namespace
}  // namespace pixora
