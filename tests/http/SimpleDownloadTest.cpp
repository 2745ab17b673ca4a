#include "http/SimpleDownload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/http_HttplibServer.h"
#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using test::HttpAnswer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

TEST(SimpleDownloadTest, OneHttp10GetWithItsOwnHeaders) {
  RawHttpServer server([](const RawRequest&) {
    return RawReply{HttpAnswer("200 OK", "", "JPEG"), RawReply::Then::Close};
  });
  EXPECT_EQ(SimpleDownload(server.Url("/pic/1.jpg?size=big#view")), "JPEG");
  ASSERT_EQ(server.Requests().size(), 1u);
  const RawRequest request = server.Requests()[0];
  EXPECT_EQ(request.RequestLine(), "GET /pic/1.jpg?size=big HTTP/1.0");
  EXPECT_EQ(request.HeaderLines(),
            (std::vector<std::string>{
                "Host: 127.0.0.1:" + std::to_string(server.Port()),
                "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)", "Accept: */*"}));
}

TEST(SimpleDownloadTest, BodyWhateverTheStatusAndRedirectsFollowed) {
  test::HttplibServer server;
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("<html>not found</html>", "text/html");
  });
  server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/picture");
  });
  server.server().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string("\xFF\xD8\x00\xFF", 4), "image/jpeg");
  });
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(SimpleDownload(server.Url("/missing")), "<html>not found</html>");
  EXPECT_EQ(SimpleDownload(server.Url("/moved")), std::string("\xFF\xD8\x00\xFF", 4));
}

TEST(SimpleDownloadTest, FailuresGiveNothing) {
  RawHttpServer server([](const RawRequest&) {
    return RawReply{"HTTP/1.0 200 OK\r\nContent-Length: 30000\r\n\r\n" + std::string(100, 'x'),
                    RawReply::Then::Close};
  });
  // A picture cut short must not pass for a whole one.
  EXPECT_EQ(SimpleDownload(server.Url("/cut.jpg")), "");
  const std::vector<std::string> unusable = {"", "ftp://127.0.0.1/a.jpg", "not an address"};
  for (const std::string& address : unusable) EXPECT_EQ(SimpleDownload(address), "") << address;
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace pixora
