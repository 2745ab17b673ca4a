#include "http/HttpObjectFetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "http/HttpRequestObject.h"
#include "task/CurrentTask.h"
#include "tests/support/SameBytes.h"
#include "tests/support/StopAfterDeadline.h"
#include "tests/support/http_ForwardProxy.h"
#include "tests/support/http_RangeFileServer.h"
#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using test::HttpAnswer;
using test::LinesAfterHost;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;
using Clock = std::chrono::steady_clock;

// The User-Agent line sent last among the defaults, unless the caller supplies one of its own.
const std::string kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Method 12 falls back to GET, and Referer repeats the full request URL, query included.
TEST(HttpObjectFetchTest, DefaultHeadersOneByOne) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "body"));
  ObjectRequestOptions options;
  options.url = server.Url("/search?content=x");
  options.method = 12;
  const ObjectRequestResult result = HttpObjectFetch(options);
  EXPECT_EQ(result.body, "body");
  EXPECT_EQ(result.status, 200);
  ASSERT_EQ(server.Requests().size(), 1u);
  const RawRequest request = server.Requests()[0];
  EXPECT_EQ(request.RequestLine(), "GET /search?content=x HTTP/1.1");
  EXPECT_EQ(LinesAfterHost(request),
            (std::vector<std::string>{"Accept: */*", "Referer: " + options.url,
                                      "Accept-Language: zh-cn", kUserAgent}));
}

// POST adds a form Content-Type and "Content-Length: 0" even with no body. Names are normalized
// and values trimmed ("x-a:  1 " becomes "X-A: 1"). A keep-alive line is skipped only among
// several lines. A caller's User-Agent moves first and displaces the default one.
TEST(HttpObjectFetchTest, HeaderRules) {
  struct Case {
    std::string name;
    int method;
    std::string extra_headers;
    std::optional<std::string> cookies;
    bool complete;
    std::vector<std::string> lines;  // after Host
  };
  const Case cases[] = {
      {"post gets a content type",
       1,
       "",
       std::nullopt,
       true,
       {"Accept: */*", "Referer: URL", "Accept-Language: zh-cn", kUserAgent,
        "Content-Type: application/x-www-form-urlencoded", "Content-Length: 0"}},
      {"keep-alive skipped among several lines",
       0,
       "Connection: keep-alive\r\nx-a:  1 ",
       std::nullopt,
       false,
       {"X-A: 1"}},
      {"single keep-alive line is set",
       0,
       "Connection: keep-alive",
       std::nullopt,
       false,
       {"Connection: keep-alive"}},
      {"cookie marker removed", 0, "", "Cookie: a=1", false, {"Cookie:  a=1"}},
      {"plain cookie", 0, "", "a=1; b=2", false, {"Cookie: a=1; b=2"}},
      {"supplied empty cookie still sent", 0, "", "", false, {"Cookie: "}},
      {"own agent kept",
       0,
       "user-agent: Mine",
       std::nullopt,
       true,
       {"User-Agent: Mine", "Accept: */*", "Referer: URL", "Accept-Language: zh-cn"}},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", ""));
    ObjectRequestOptions options;
    options.url = server.Url("/h");
    options.method = c.method;
    options.extra_headers = c.extra_headers;
    options.cookies = c.cookies;
    options.complete_headers = c.complete;
    EXPECT_EQ(HttpObjectFetch(options).status, 200) << c.name;
    ASSERT_EQ(server.Requests().size(), 1u) << c.name;
    std::vector<std::string> expected = c.lines;
    // The port is known only once the server is running, so the placeholder is replaced with the
    // real URL here.
    for (std::string& line : expected) {
      if (line == "Referer: URL") line = "Referer: " + options.url;
    }
    EXPECT_EQ(LinesAfterHost(server.Requests()[0]), expected) << c.name;
  }
}

// Non-empty body_bytes wins over body_text with its zero byte intact. headers holds the header
// lines without the status line, ending with the blank line. Cookies merge as in HttpFetch, so the
// caller's "sid=0" gives way to the answer's "sid=9".
TEST(HttpObjectFetchTest, BodyPreferenceAndStatusOfAnError) {
  RawHttpServer server(test::AnswerAlways(
      "404 Not Found", "Set-Cookie: sid=9; path=/\r\nSet-Cookie: t=1\r\n", "no such page"));
  ObjectRequestOptions options;
  options.url = server.Url("/post");
  options.method = 1;
  options.body_text = "text";
  options.body_bytes = std::string("b\0b", 3);
  ObjectRequestResult result = HttpObjectFetch(options);
  EXPECT_EQ(server.Requests()[0].body, std::string("b\0b", 3));
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(result.body, "no such page");
  EXPECT_EQ(result.headers,
            "Set-Cookie: sid=9; path=/\r\nSet-Cookie: t=1\r\nContent-Length: 12\r\n\r\n");
  EXPECT_EQ(result.cookies, "sid=9; t=1");

  options.cookies = "a=1; sid=0";
  EXPECT_EQ(HttpObjectFetch(options).cookies, "sid=9; t=1; a=1");
}

// A stall, a cut body or a non-HTTP reply each give status 0 with body, headers and cookies all
// empty, never a partial page; an unparsable URL also gives 0.
TEST(HttpObjectFetchTest, FailuresGiveEmptyResults) {
  struct Case {
    std::string name;
    RawReply reply;
  };
  const Case cases[] = {
      {"silent", {"", RawReply::Then::Stall}},
      {"body cut", {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc", RawReply::Then::Close}},
      {"not http", {"garbage\r\n\r\n", RawReply::Then::Close}},
  };
  for (const Case& c : cases) {
    RawHttpServer server([&c](const RawRequest&) { return c.reply; });
    ObjectRequestOptions options;
    options.url = server.Url("/");
    options.timeout_seconds = 1;
    const auto start = Clock::now();
    const ObjectRequestResult result = HttpObjectFetch(options);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.name;
    EXPECT_EQ(result.body, "") << c.name;
    EXPECT_EQ(result.headers, "") << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.cookies, "") << c.name;
  }
  ObjectRequestOptions bad;
  bad.url = "no url";
  EXPECT_EQ(HttpObjectFetch(bad).status, 0);
}

// Any failed exchange gives status 0 and nothing else; every whole answer
// gives its status and body.
TEST(HttpObjectFetchTest, FaultServers) {
  using test::RangeFault;
  struct Case {
    std::string name;
    test::RangeFileOptions server;
    int timeout_seconds;
    int status;
    std::string body;
  };
  const std::string wrong_range_body = test::RangeFileBytes(4096, 10000 - 4096);
  const Case cases[] = {
      {"dropped mid-body", test::PageFault(RangeFault::DropMidBody), 1, 0, ""},
      {"never answers", test::PageFault(RangeFault::Silent), 1, 0, ""},
      {"a byte a second", test::PageFault(RangeFault::ByteASecond), 2, 200, test::kFaultPage},
      {"500 page", test::PageFault(RangeFault::ServerError), 1, 500, test::kFaultErrorPage},
      {"404 page", test::PageFault(RangeFault::NotFound), 1, 404, test::kFaultErrorPage},
      {"redirect loop", test::PageFault(RangeFault::RedirectLoop), 1, 0, ""},
      {"status line not HTTP", test::PageFault(RangeFault::NotHttp), 1, 0, ""},
      {"1 MiB of headers", test::PageFault(RangeFault::HugeHeaders), 1, 0, ""},
      // Cut at the 256 MiB every answer is allowed.
      {"1 GiB body", test::GiantFile(test::FileBytes::Plain), 1, 0, ""},
      {"206 with a wrong Content-Range",
       {.size = 10000, .fault = RangeFault::WrongStart},
       1,
       206,
       wrong_range_body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RangeFileServer server(c.server);
    ObjectRequestOptions options;
    options.url = server.Url("/doc.json");
    options.timeout_seconds = c.timeout_seconds;
    const test::StopAfterDeadline hang_guard(std::chrono::seconds(c.timeout_seconds + 5));
    const ObjectRequestResult result = HttpObjectFetch(options);
    EXPECT_FALSE(hang_guard.Fired());
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(test::SameBytes(result.body, c.body));
    // headers is empty exactly when the status is 0.
    EXPECT_EQ(result.headers.empty(), c.status == 0);
  }
}

TEST(HttpObjectFetchTest, StopAbortsTheCall) {
  auto stop = std::make_shared<StopState>();
  RawHttpServer server([&](const RawRequest&) {
    stop->RequestStop();
    return RawReply{"", RawReply::Then::Stall};
  });
  CurrentTask::Scope scope({.stop = stop});
  ObjectRequestOptions options;
  options.url = server.Url("/");
  // -1 keeps the object's own 30 s, so returning within 3 s shows the stop aborted the call.
  options.timeout_seconds = -1;  // the object's own 30 s
  const auto start = Clock::now();
  EXPECT_EQ(HttpObjectFetch(options).status, 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

// A line containing a bare CR or LF is dropped on its own while the rest of the request is still
// sent, unlike HttpFetch, which refuses the whole request. In the second case the CRLF splits the
// text into "X-B: 2", which is kept, and a line holding a bare CR, which is dropped.
TEST(HttpObjectFetchTest, HeaderWithALineBreakIsLeftOutNotInjected) {
  struct Case {
    std::string name;
    std::string extra_headers;
    std::optional<std::string> cookies;
    std::vector<std::string> lines;  // after Host
  };
  const Case cases[] = {
      {"LF in a header", "X-A: 1\nX-Injected: 1", std::nullopt, {}},
      {"CR in a header", "X-B: 2\r\nX-A: 1\rX-Injected: 1", std::nullopt, {"X-B: 2"}},
      {"in the cookies", "X-A: 1", "a=1\r\nX-Injected: 1", {"X-A: 1"}},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", "sent"));
    ObjectRequestOptions options;
    options.url = server.Url("/h");
    options.extra_headers = c.extra_headers;
    options.cookies = c.cookies;
    options.complete_headers = false;
    EXPECT_EQ(HttpObjectFetch(options).body, "sent") << c.name;
    ASSERT_EQ(server.Requests().size(), 1u) << c.name;
    EXPECT_EQ(LinesAfterHost(server.Requests()[0]), c.lines) << c.name;
  }
}

// One shared object keeps both the connection (one in total) and the session cookie. The POST's
// body, Content-Type and Content-Length do not carry into the following GET.
TEST(HttpObjectFetchTest, RequestObjectKeepsConnectionAndCookies) {
  RawHttpServer server([](const RawRequest& request) {
    if (request.RequestLine().starts_with("POST /login")) {
      return RawReply{HttpAnswer("200 OK", "Set-Cookie: session=s1; path=/\r\n", "in")};
    }
    return RawReply{HttpAnswer("200 OK", "", "page")};
  });
  auto object = std::make_shared<HttpRequestObject>();
  ObjectRequestOptions options;
  options.request_object = object;
  options.url = server.Url("/login");
  options.method = 1;
  options.body_text = "user=me";
  EXPECT_EQ(HttpObjectFetch(options).body, "in");
  options.url = server.Url("/page");
  options.method = 0;
  options.body_text = "";
  EXPECT_EQ(HttpObjectFetch(options).body, "page");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Connections(), 1);
  // Nothing of the first request lingers in the second but the cookie.
  const RawRequest second = server.Requests()[1];
  EXPECT_EQ(second.RequestLine(), "GET /page HTTP/1.1");
  EXPECT_EQ(second.body, "");
  EXPECT_FALSE(second.Header("Content-Type"));
  EXPECT_FALSE(second.Header("Content-Length"));
  EXPECT_EQ(second.Header("Cookie"), "session=s1");

  // Cookies the caller supplies join the stored ones in one Cookie line.
  options.cookies = "mine=2";
  EXPECT_EQ(HttpObjectFetch(options).body, "page");
  EXPECT_EQ(server.Requests()[2].CountHeaders("Cookie"), 1);
  EXPECT_EQ(server.Requests()[2].Header("Cookie"), "session=s1; mine=2");

  // A call without an object of its own shares nothing with the one above.
  options.cookies.reset();
  options.request_object = nullptr;
  EXPECT_EQ(HttpObjectFetch(options).body, "page");
  EXPECT_FALSE(server.Requests()[3].Header("Cookie"));
}

// The first call sets the object's time-out to 1 s; the second passes -1, so the 10 s bound holds
// only if the stored 1 s is still in force.
TEST(HttpObjectFetchTest, MinusOneKeepsTheObjectsTimeOuts) {
  RawHttpServer server([](const RawRequest& request) {
    if (request.RequestLine().starts_with("GET /quick"))
      return RawReply{HttpAnswer("200 OK", "", "q")};
    return RawReply{"", RawReply::Then::Stall};
  });
  ObjectRequestOptions options;
  options.request_object = std::make_shared<HttpRequestObject>();
  options.url = server.Url("/quick");
  options.timeout_seconds = 1;
  EXPECT_EQ(HttpObjectFetch(options).body, "q");
  // -1 leaves the 1 s set above in force (a fresh object would wait 30 s).
  options.url = server.Url("/silent");
  options.timeout_seconds = -1;
  const auto start = Clock::now();
  EXPECT_EQ(HttpObjectFetch(options).status, 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

// Proxy credentials reach the proxy exactly once per request, as Proxy-Authorization.
TEST(HttpObjectFetchTest, ProxyCredentialsGoOnlyToTheProxy) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "proxied"));
  test::ForwardProxy proxy;
  ObjectRequestOptions options;
  options.url = server.Url("/p");
  options.proxy = proxy.Address();
  options.proxy_user = "user";
  options.proxy_password = "secret";
  EXPECT_EQ(HttpObjectFetch(options).body, "proxied");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].RequestLine(), "GET " + options.url + " HTTP/1.1");
  EXPECT_EQ(proxy.Requests()[0].Header("Proxy-Authorization"), "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(proxy.Requests()[0].CountHeaders("Proxy-Authorization"), 1);

  // Through a tunnel the credentials travel in the CONNECT request only.
  options.url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/s";
  options.timeout_seconds = 1;
  EXPECT_EQ(HttpObjectFetch(options).status, 0) << "no TLS server behind the tunnel";
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_TRUE(proxy.Requests()[1].RequestLine().starts_with("CONNECT 127.0.0.1:"));
  EXPECT_EQ(proxy.Requests()[1].Header("Proxy-Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

}  // namespace
}  // namespace pixora
