/*
 * Checks SimpleDownload, which fetches an address and returns the body as a string, or empty on
 * any failure, against local test servers. A raw server records the exact bytes of each request,
 * so the request line and header list can be compared. An httplib server covers error statuses and
 * redirects. A range-file server plays back a list of faulty answers. Each server is built before
 * the call, and its recorded requests are read after it.
 */
#include "http/SimpleDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/SameBytes.h"
#include "tests/support/StopAfterDeadline.h"
#include "tests/support/http_HttplibServer.h"
#include "tests/support/http_RangeFileServer.h"
#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using test::HttpAnswer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

TEST(SimpleDownloadTest, OneHttp10GetWithItsOwnHeaders) {
  RawHttpServer server([](const RawRequest&) {
    // Then::Close makes the server close the connection after this single reply.
    return RawReply{HttpAnswer("200 OK", "", "JPEG"), RawReply::Then::Close};
  });
  // The fragment after # is not sent but the query is, as the expected request line shows; the
  // headers must be exactly these three, in this order.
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
  // A 404 still yields its page body, because the status is not checked.
  EXPECT_EQ(SimpleDownload(server.Url("/missing")), "<html>not found</html>");
  // The redirect is followed and the four bytes, zero byte included, come back whole, so the
  // expected string must be built with an explicit length.
  EXPECT_EQ(SimpleDownload(server.Url("/moved")), std::string("\xFF\xD8\x00\xFF", 4));
}

TEST(SimpleDownloadTest, FailuresGiveNothing) {
  RawHttpServer server([](const RawRequest&) {
    // Content-Length promises 30000 bytes, but only 100 are sent before the connection closes.
    return RawReply{"HTTP/1.0 200 OK\r\nContent-Length: 30000\r\n\r\n" + std::string(100, 'x'),
                    RawReply::Then::Close};
  });
  // A picture cut short must not pass for a whole one.
  EXPECT_EQ(SimpleDownload(server.Url("/cut.jpg")), "");
  // An empty address, an ftp scheme and text that is no address at all.
  const std::vector<std::string> unusable = {"", "ftp://127.0.0.1/a.jpg", "not an address"};
  for (const std::string& address : unusable) EXPECT_EQ(SimpleDownload(address), "") << address;
  // Only the cut download reached the server; none of the unusable addresses produced a request.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// SimpleDownload is Download with its fixed limits (30 s of silence, 256 MiB):
// the time-outs are tried through Download; here what the caller gets.
TEST(SimpleDownloadTest, FaultServers) {
  using test::RangeFault;
  struct Case {
    std::string name;
    test::RangeFileOptions server;
    std::string bytes;
  };
  // For WrongStart the 206 answer covers offset 4096 to the end of the 10000-byte file, which is
  // 5904 bytes, and SimpleDownload hands those bytes back as they came.
  const std::string wrong_range_body = test::RangeFileBytes(4096, 10000 - 4096);
  const Case cases[] = {
      {"dropped mid-body", test::PageFault(RangeFault::DropMidBody), ""},
      {"500 page", test::PageFault(RangeFault::ServerError), test::kFaultErrorPage},
      {"404 page", test::PageFault(RangeFault::NotFound), test::kFaultErrorPage},
      {"redirect loop", test::PageFault(RangeFault::RedirectLoop), ""},
      {"status line not HTTP", test::PageFault(RangeFault::NotHttp), ""},
      {"1 MiB of headers", test::PageFault(RangeFault::HugeHeaders), ""},
      // Stops at 256 MiB and gives nothing, not the first 256 MiB.
      {"1 GiB body", test::GiantFile(test::FileBytes::Plain), ""},
      {"206 with a wrong Content-Range",
       {.size = 10000, .fault = RangeFault::WrongStart},
       wrong_range_body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RangeFileServer server(c.server);
    // Its own time-out is 30 s; none of these answers may take anywhere near it.
    const test::StopAfterDeadline hang_guard(std::chrono::seconds(20));
    // SameBytes compares buffers that may be large; the 1 GiB case must still give an empty
    // result.
    EXPECT_TRUE(test::SameBytes(SimpleDownload(server.Url("/1.jpg")), c.bytes));
    // A fired guard means the case ran past 20 s, still below the 30 s time-out, so the answer
    // hung instead of failing quickly.
    EXPECT_FALSE(hang_guard.Fired());
  }
}

}  // namespace
}  // namespace pixora
