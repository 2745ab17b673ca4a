/*
 * Drives a single libcurl transfer against a raw test server, to check how the body limit and
 * interim answers shape the outcome.
 */
#include "http/detail/CurlTransfer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using test::HttpAnswer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

// Builds a bare easy handle with only the URL set, so each test sees the transfer's own defaults
// plus the given limits.
TransferOutcome Get(const std::string& url, const TransferLimits& limits) {
  CurlEasy easy = CurlTransfer::NewEasy();
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  return CurlTransfer::RunOnThread(easy.get(), limits);
}

TEST(CurlTransferTest, BodyIsCutAtTheLimitAndTheTransferFails) {
  const std::string body(5000, 'z');
  struct Case {
    std::string name;
    std::string answer;
  };
  // The cases either announce the length, send the body as one chunk of 0x1388 = 5000 bytes, or
  // end the body by closing. The limit must therefore work even when no length is known in
  // advance.
  const Case cases[] = {
      {"announced", HttpAnswer("200 OK", "", body)},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1388\r\n" + body + "\r\n0\r\n\r\n"},
      {"until close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
  };
  for (const Case& c : cases) {
    RawHttpServer server([&c](const RawRequest&) {
      return RawReply{c.answer, RawReply::Then::Close};
    });
    TransferLimits limits;
    limits.max_body = 1000;
    TransferOutcome cut = Get(server.Url("/big"), limits);
    EXPECT_EQ(cut.end, TransferEnd::BodyCut) << c.name;
    EXPECT_EQ(cut.stage, TransferStage::AnswerHeaders) << c.name;
    EXPECT_EQ(cut.body, body.substr(0, 1000)) << c.name;

    limits.max_body = body.size();  // exactly the limit still passes
    TransferOutcome whole = Get(server.Url("/big"), limits);
    EXPECT_TRUE(whole.Complete()) << c.name;
    EXPECT_EQ(whole.body, body) << c.name;
  }
}

TEST(CurlTransferTest, InterimAnswerIsNotTheResponse) {
  RawHttpServer server([](const RawRequest&) {
    return RawReply{"HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n" +
                    HttpAnswer("201 Created", "X-Final: 1\r\n", "made")};
  });
  TransferOutcome outcome = Get(server.Url("/"), {});
  ASSERT_TRUE(outcome.Complete());
  EXPECT_EQ(outcome.status_code, 201);
  // Only the final answer's lines appear; the 100 Continue block and its X-Interim header are left
  // out.
  EXPECT_EQ(outcome.headers, "HTTP/1.1 201 Created\r\nX-Final: 1\r\nContent-Length: 4\r\n\r\n");
  EXPECT_EQ(outcome.body, "made");
}

}  // namespace
}  // namespace pixora
