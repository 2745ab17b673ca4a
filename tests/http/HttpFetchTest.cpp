/*
 * Checks HttpFetch end to end against local servers that record every raw request they receive.
 * RawHttpServer answers with scripted replies, ForwardProxy stands in for a proxy, and
 * RangeFileServer injects page faults. Each test fills HttpRequestOptions, calls HttpFetch once or
 * a few times, then compares the HttpResult's status, text, body, cookies and location with the
 * bytes the server saw. Failures come back as numbered status strings (701, 710, 711, 712, 713),
 * and each failing case also checks that text is empty. Cases that could hang time the call with
 * steady_clock, so a stall shows up as a failed check.
 */
#include "http/HttpFetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// Whole header lines as they appear on the wire, because LinesAfterHost yields complete lines; the
// proxy test strips the 12 characters of "User-Agent: " to compare only the value.
const std::string kDefaultUserAgent =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
const std::string kDefaultAccept = "Accept: text/html, application/xhtml+xml, */*";

// In C++20 a u8 literal is an array of char8_t, which cannot initialize std::string directly; the
// cast reads the same bytes as char, up to the first zero byte.
std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// The fragment "#part" never reaches the server, and after Host exactly these five lines are sent,
// in this order, with no Connection or other header added.
TEST(HttpFetchTest, DefaultRequestCarriesExactlyTheDefaultHeaders) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "hello"));
  HttpRequestOptions options;
  options.url = server.Url("/a/b?x=1#part");
  const HttpResult result = HttpFetch(options);

  EXPECT_EQ(result.status, "200 OK");
  EXPECT_EQ(result.text, "hello");
  // ASSERT rather than EXPECT so the [0] below never indexes an empty list.
  ASSERT_EQ(server.Requests().size(), 1u);
  const RawRequest request = server.Requests()[0];
  EXPECT_EQ(request.RequestLine(), "GET /a/b?x=1 HTTP/1.1");
  EXPECT_EQ(
      LinesAfterHost(request),
      (std::vector<std::string>{kDefaultUserAgent, kDefaultAccept, "Accept-Encoding: gbk, GB2312",
                                "Accept-Language: zh-cn", "Cache-Control: no-cache"}));
}

// A new server per case keeps Requests() down to that case's single request. An empty path becomes
// "/", dot segments go out unchanged, a space becomes %20, and non-ASCII text is sent as
// percent-encoded UTF-8 bytes.
TEST(HttpFetchTest, RequestTargets) {
  struct Case {
    std::string url_tail;  // after http://127.0.0.1:port
    std::string request_line;
  };
  const Case cases[] = {
      {"", "GET / HTTP/1.1"},
      {"?x=1", "GET /?x=1 HTTP/1.1"},
      {"/a/../b/./c", "GET /a/../b/./c HTTP/1.1"},
      {"/a b", "GET /a%20b HTTP/1.1"},
      {"/搜索?kw=猫", "GET /%E6%90%9C%E7%B4%A2?kw=%E7%8C%AB HTTP/1.1"},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", ""));
    HttpRequestOptions options;
    // The URL is built by hand instead of with server.Url so that the empty tail really means no
    // path at all.
    options.url = "http://127.0.0.1:" + std::to_string(server.Port()) + c.url_tail;
    EXPECT_EQ(HttpFetch(options).status, "200 OK") << c.url_tail;
    ASSERT_EQ(server.Requests().size(), 1u) << c.url_tail;
    EXPECT_EQ(server.Requests()[0].RequestLine(), c.request_line);
  }
}

// Method numbers 1 to 5 select POST, HEAD, PUT, OPTIONS and DELETE; 9 and -1 fall back to GET. The
// form Content-Type is added for POST only, so PUT sends its body without one.
TEST(HttpFetchTest, MethodTableAndBodies) {
  struct Case {
    int method;
    std::string body_text;
    std::string body_bytes;
    std::string request_line;
    std::string sent_body;
    bool content_type;
  };
  // At 1,500,000 bytes the check on Expect below shows that even a large POST is sent without
  // waiting for a 100-continue reply.
  const std::string big(1500000, 'b');  // large enough for libcurl to want "Expect: 100-continue"
  const Case cases[] = {
      {9, "", "", "GET /m HTTP/1.1", "", false},
      {-1, "", "", "GET /m HTTP/1.1", "", false},
      {1, "a=1&b=2", "", "POST /m HTTP/1.1", "a=1&b=2", true},
      {1, "ignored", std::string("x\0y", 3), "POST /m HTTP/1.1", std::string("x\0y", 3), true},
      {1, big, "", "POST /m HTTP/1.1", big, true},
      {2, "", "", "HEAD /m HTTP/1.1", "", false},
      {3, "put", "", "PUT /m HTTP/1.1", "put", false},
      {4, "", "", "OPTIONS /m HTTP/1.1", "", false},
      {5, "", "", "DELETE /m HTTP/1.1", "", false},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", "ok"));
    HttpRequestOptions options;
    options.url = server.Url("/m");
    options.method = c.method;
    options.body_text = c.body_text;
    options.body_bytes = c.body_bytes;
    const HttpResult result = HttpFetch(options);
    EXPECT_EQ(result.status, "200 OK") << c.method;
    ASSERT_EQ(server.Requests().size(), 1u) << c.method;
    const RawRequest request = server.Requests()[0];
    EXPECT_EQ(request.RequestLine(), c.request_line);
    EXPECT_EQ(request.body, c.sent_body) << c.method;
    EXPECT_EQ(request.Header("Content-Type").has_value(), c.content_type) << c.method;
    if (c.content_type) {
      EXPECT_EQ(*request.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
    // Every method sends no Expect header and exactly one Accept line, so a caller can never get a
    // duplicate.
    EXPECT_FALSE(request.Header("Expect")) << c.method;
    EXPECT_EQ(request.CountHeaders("Accept"), 1) << c.method;
  }
}

// With complete_headers set, missing defaults are filled in after the caller's lines, and a
// caller's own User-Agent replaces the default one. Header names are normalized only when asked
// ("user-agent" becomes "User-Agent"). The cookies option becomes a single Cookie line, and a
// Cookie line the caller writes takes precedence over it.
TEST(HttpFetchTest, HeaderTextRules) {
  struct Case {
    std::string name;
    std::string extra_headers;
    std::string cookies;
    bool complete;
    bool normalize;
    std::vector<std::string> lines;  // after Host
  };
  const std::vector<std::string> defaults_without_agent = {
      kDefaultAccept, "Accept-Encoding: gbk, GB2312", "Accept-Language: zh-cn",
      "Cache-Control: no-cache"};
  // first is taken by value so a braced literal can be extended and returned without touching the
  // caller's vector.
  auto with = [](std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  const Case cases[] = {
      {"own agent, normalized", "user-agent: Test", "", true, true,
       with({"User-Agent: Test"}, defaults_without_agent)},
      {"keep-alive removed", "Connection: keep-alive", "", true, true,
       with({kDefaultUserAgent}, defaults_without_agent)},
      {"last keep-alive line stays",
       "X-A: 1\r\nConnection: keep-alive",
       "",
       false,
       true,
       {"X-A: 1", "Connection: keep-alive"}},
      {"cookie appended", "", "a=1", false, true, {"Cookie: a=1"}},
      {"cookie line passed once", "", "Cookie: a=1", false, true, {"Cookie: a=1"}},
      {"own cookie line wins", "cookie: z=9", "a=1", false, true, {"Cookie: z=9"}},
      {"names kept when not normalized", "x-lower: v", "", false, false, {"x-lower: v"}},
      {"empty value sent", "X-Empty:", "", false, true, {"X-Empty:"}},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", ""));
    HttpRequestOptions options;
    options.url = server.Url("/h");
    options.extra_headers = c.extra_headers;
    options.cookies = c.cookies;
    options.complete_headers = c.complete;
    options.normalize_header_names = c.normalize;
    EXPECT_EQ(HttpFetch(options).status, "200 OK") << c.name;
    ASSERT_EQ(server.Requests().size(), 1u) << c.name;
    EXPECT_EQ(LinesAfterHost(server.Requests()[0]), c.lines) << c.name;
  }
}

// A line with no colon is refused: status 710, empty text, and nothing reaches the server.
TEST(HttpFetchTest, LineThatIsNotAHeaderStopsTheRequest) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "x"));
  HttpRequestOptions options;
  options.url = server.Url("/");
  options.extra_headers = "no colon here";
  options.normalize_header_names = false;
  const HttpResult result = HttpFetch(options);
  EXPECT_EQ(result.status, "710 设置协议头失败!");
  EXPECT_EQ(result.text, "");
  EXPECT_TRUE(server.Requests().empty());
}

// A line break inside a line would let a caller's text add header lines of its
// own: the request is refused whole, before any connection is made.
TEST(HttpFetchTest, LineBreakInsideAHeaderLineStopsTheRequest) {
  struct Case {
    std::string name;
    std::string extra_headers;
    std::string cookies;
    bool normalize;
  };
  // Bare LF, bare CR, a trailing LF, an LF inside a name and an LF among proper CRLF lines are
  // each refused, both with and without name normalization, and so is a break in the cookies text.
  const Case cases[] = {
      {"bare LF between two headers", "X-A: 1\nx-b: 2", "", true},
      {"bare LF, names as given", "X-A: 1\nx-b: 2", "", false},
      {"bare CR between two headers", "X-A: 1\rx-b: 2", "", true},
      {"LF at the end of the last line", "X-A: 1\n", "", true},
      {"LF inside a name", "X-\nA: 1", "", false},
      {"LF among proper lines", "X-A: 1\r\nX-B: 2\nX-C: 3\r\nX-D: 4", "", true},
      {"LF in the cookies", "", "a=1\nX-Injected: 1", true},
      {"CR in a cookie line", "", "Cookie: a=1\rX-Injected: 1", true},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "", "sent"));
    HttpRequestOptions options;
    options.url = server.Url("/h");
    options.extra_headers = c.extra_headers;
    options.cookies = c.cookies;
    options.normalize_header_names = c.normalize;
    const HttpResult result = HttpFetch(options);
    EXPECT_EQ(result.status, "710 设置协议头失败!") << c.name;
    EXPECT_EQ(result.text, "") << c.name;
    EXPECT_TRUE(server.Requests().empty()) << c.name;
    // Zero connections shows that the check happens before connecting, not merely before anything
    // is written.
    EXPECT_EQ(server.Connections(), 0) << c.name;
  }
}

// A 404 is a normal answer: its status, body and fields are returned, not a numbered failure.
TEST(HttpFetchTest, ResponseFieldsAndCookieMerge) {
  RawHttpServer server(test::AnswerAlways("404 Not Found",
                                          "Set-Cookie: sid=abc; path=/\r\nSet-Cookie: lang=en\r\n"
                                          "location: http://127.0.0.1/next\r\n",
                                          "<html>missing</html>"));
  HttpRequestOptions options;
  options.url = server.Url("/r");
  HttpResult result = HttpFetch(options);
  EXPECT_EQ(result.status, "404 Not Found");
  EXPECT_EQ(result.text, "<html>missing</html>");
  EXPECT_EQ(result.body, "<html>missing</html>");
  // Set-Cookie values are joined with "; " and their attributes such as path=/ are dropped; the
  // lower-case "location" header is still read.
  EXPECT_EQ(result.cookies, "sid=abc; lang=en");
  EXPECT_EQ(result.location, "http://127.0.0.1/next");
  // headers holds the raw head, from the status line through the blank line that closes it.
  EXPECT_TRUE(result.headers.starts_with("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_TRUE(result.headers.ends_with("\r\n\r\n"));

  // Merging puts the answer's cookies first and then appends the caller's cookies whose names did
  // not come back: "sid=old" gives way to "sid=abc", and "a=1" is added at the end.
  options.cookies = "a=1; sid=old";
  EXPECT_EQ(HttpFetch(options).cookies, "sid=abc; lang=en; a=1");
  // With merging off, only the answer's own cookies are reported.
  options.merge_cookies = false;
  EXPECT_EQ(HttpFetch(options).cookies, "sid=abc; lang=en");
}

TEST(HttpFetchTest, RedirectsFollowedUnlessForbidden) {
  RawHttpServer server([](const RawRequest& request) {
    if (request.RequestLine().starts_with("GET /old ")) {
      return RawReply{HttpAnswer("302 Found", "Location: /new\r\nSet-Cookie: r=1\r\n", "moved")};
    }
    return RawReply{HttpAnswer("200 OK", "Set-Cookie: f=2\r\n", "final")};
  });
  HttpRequestOptions options;
  options.url = server.Url("/old");
  HttpResult followed = HttpFetch(options);
  EXPECT_EQ(followed.status, "200 OK");
  EXPECT_EQ(followed.text, "final");
  // Only the final answer's cookies are reported ("r=1" from the 302 is not), and location is
  // empty once the redirect has been followed.
  EXPECT_EQ(followed.cookies, "f=2");
  EXPECT_EQ(followed.location, "");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].RequestLine(), "GET /new HTTP/1.1");
  // The redirected request repeats the first request's header lines exactly.
  EXPECT_EQ(LinesAfterHost(server.Requests()[1]), LinesAfterHost(server.Requests()[0]));

  // The caller's cookies stay the only Cookie line after a redirect.
  options.cookies = "a=1";
  EXPECT_EQ(HttpFetch(options).status, "200 OK");
  // Four requests in total: two from the first call and two from this one, the redirected request
  // being the fourth.
  ASSERT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(server.Requests()[3].CountHeaders("Cookie"), 1);
  EXPECT_EQ(server.Requests()[3].Header("Cookie"), "a=1");
  options.cookies.clear();

  // With redirects forbidden, the 302 comes back with its body and the relative Location exactly
  // as sent; only one more request is made, for five in all.
  options.forbid_redirects = true;
  HttpResult stopped = HttpFetch(options);
  EXPECT_EQ(stopped.status, "302 Found");
  EXPECT_EQ(stopped.text, "moved");
  EXPECT_EQ(stopped.location, "/new");
  EXPECT_EQ(server.Requests().size(), 5u);
}

// Receiving the answer is the step that follows redirects: a redirect whose
// target never gives a final answer is "no answer", wherever it went.
TEST(HttpFetchTest, RedirectWithoutAFinalAnswerIsNoAnswer) {
  // A reply whose next step is Stall sends nothing and keeps the connection open.
  RawHttpServer silent([](const RawRequest&) { return RawReply{"", RawReply::Then::Stall}; });
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/gone";
  struct Case {
    std::string name;
    std::string path;
  };
  const Case cases[] = {
      {"to a port nobody listens on", "/to-closed"},
      {"to a server that never answers", "/to-silent"},
      {"to itself", "/loop"},
      {"between two addresses", "/ping"},
      {"to an address of another protocol", "/to-ftp"},
  };
  // The handler sends /ping to /pong, and unmatched /pong falls through to the default "/ping", so
  // the two alternate forever; /loop points to itself.
  RawHttpServer server([&](const RawRequest& request) {
    const std::string line = request.RequestLine();
    std::string target = "/ping";
    if (line.starts_with("GET /to-closed ")) target = closed;
    if (line.starts_with("GET /to-silent ")) target = silent.Url("/quiet");
    if (line.starts_with("GET /loop ")) target = "/loop";
    if (line.starts_with("GET /to-ftp ")) target = "ftp://127.0.0.1/file";
    if (line.starts_with("GET /ping ")) target = "/pong";
    return RawReply{HttpAnswer("302 Found", "Location: " + target + "\r\n", "moved")};
  });
  for (const Case& c : cases) {
    HttpRequestOptions options;
    options.url = server.Url(c.path);
    // A 1 s time-out with a 10 s ceiling shows that every chain ends, and ends as 712 with empty
    // text and body.
    options.timeout_seconds = 1;
    const auto start = Clock::now();
    const HttpResult result = HttpFetch(options);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.name;
    EXPECT_EQ(result.status, "712 服务器未响应!") << c.name;
    EXPECT_EQ(result.text, "") << c.name;
    EXPECT_EQ(result.body, "") << c.name;
  }
}

// In both shown pages text equals the received bytes; a zero byte cuts text short ("ab") while
// body keeps all five bytes.
TEST(HttpFetchTest, TextStopsAtZeroByteAndFollowsDeclaredCharset) {
  struct Case {
    std::string body;
    std::string text;
  };
  const std::string utf8_page = Utf8(u8"<meta charset=\"utf-8\"><p>壁纸</p>");
  const std::string gbk_page =
      "<meta http-equiv=Content-Type content=\"text/html; charset=gbk\">壁纸";
  const Case cases[] = {
      {utf8_page, "<meta charset=\"utf-8\"><p>壁纸</p>"},
      {gbk_page, gbk_page},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    RawHttpServer server(test::AnswerAlways("200 OK", "Content-Type: text/html\r\n", c.body));
    HttpRequestOptions options;
    options.url = server.Url("/page");
    const HttpResult result = HttpFetch(options);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.body, c.body);
  }
}

// An empty string, plain words, and ftp or file URLs all fail to parse as 701; a loopback port
// with no listener fails to send as 711.
TEST(HttpFetchTest, FailuresGiveNumberedStatusAndNoText) {
  struct Case {
    std::string url;
    std::string status;
  };
  const Case cases[] = {
      {"", "701 解析URL地址失败!"},
      {"not a url", "701 解析URL地址失败!"},
      {"ftp://127.0.0.1/file", "701 解析URL地址失败!"},
      {"file:///etc/passwd", "701 解析URL地址失败!"},
      {"http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/", "711 发送请求失败!"},
  };
  for (const Case& c : cases) {
    HttpRequestOptions options;
    options.url = c.url;
    const HttpResult result = HttpFetch(options);
    EXPECT_EQ(result.status, c.status) << c.url;
    EXPECT_EQ(result.text, "") << c.url;
  }
}

// Anything that breaks before a complete head gives 712 with an empty body; a break after the head
// gives 713 and keeps the received bytes in body, while text stays empty.
TEST(HttpFetchTest, BadServersGiveNoAnswerOrReadFailure) {
  struct Case {
    std::string name;
    RawReply reply;
    std::string status;
    std::string body;
  };
  const Case cases[] = {
      {"silent", {"", RawReply::Then::Stall}, "712 服务器未响应!", ""},
      {"closes at once", {"", RawReply::Then::Close}, "712 服务器未响应!", ""},
      {"not http", {"garbage\r\n\r\n", RawReply::Then::Close}, "712 服务器未响应!", ""},
      {"headers cut",
       {"HTTP/1.1 200 OK\r\nContent-Le", RawReply::Then::Close},
       "712 服务器未响应!",
       ""},
      {"body cut",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", RawReply::Then::Close},
       "713 读取数据失败!",
       "0123456789"},
      {"body stalls",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n01234", RawReply::Then::Stall},
       "713 读取数据失败!",
       "01234"},
      {"chunk cut",
       {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n10\r\nxy",
        RawReply::Then::Close},
       "713 读取数据失败!",
       "abcdexy"},
  };
  for (const Case& c : cases) {
    // The lambda captures the case by reference, and the reply is copied out on every call.
    RawHttpServer server([&c](const RawRequest&) { return c.reply; });
    HttpRequestOptions options;
    options.url = server.Url("/bad");
    options.timeout_seconds = 1;
    const auto start = Clock::now();
    const HttpResult result = HttpFetch(options);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.text, "") << c.name;
    EXPECT_EQ(result.body, c.body) << c.name;
  }
}

// Every fault ends within the time-out with its numbered failure, and no
// failure leaves a text that could pass for the page.
TEST(HttpFetchTest, FaultServers) {
  using test::RangeFault;
  const std::string half_page = test::kFaultPage.substr(0, test::kFaultPage.size() / 2);
  struct Case {
    std::string name;
    test::RangeFileOptions server;
    int timeout_seconds;
    std::string status;
    std::string text;
    std::string body;
    std::size_t body_size;
  };
  const std::string no_answer = "712 服务器未响应!";
  const std::string read_failed = "713 读取数据失败!";
  // The bytes RangeFileBytes gives for start 4096 and length 10000 - 4096 = 5904, which the server
  // sends despite a wrong Content-Range; HttpFetch passes them on as a 206 page.
  const std::string wrong_range_body = test::RangeFileBytes(4096, 10000 - 4096);
  const Case cases[] = {
      {"dropped mid-body", test::PageFault(RangeFault::DropMidBody), 1, read_failed, "", half_page,
       half_page.size()},
      {"never answers", test::PageFault(RangeFault::Silent), 1, no_answer, "", "", 0},
      {"a byte a second", test::PageFault(RangeFault::ByteASecond), 2, "200 OK", test::kFaultPage,
       test::kFaultPage, test::kFaultPage.size()},
      {"500 page", test::PageFault(RangeFault::ServerError), 1, "500 Internal Server Error",
       test::kFaultErrorPage, test::kFaultErrorPage, test::kFaultErrorPage.size()},
      {"404 page", test::PageFault(RangeFault::NotFound), 1, "404 Not Found", test::kFaultErrorPage,
       test::kFaultErrorPage, test::kFaultErrorPage.size()},
      {"redirect loop", test::PageFault(RangeFault::RedirectLoop), 1, no_answer, "", "", 0},
      {"status line not HTTP", test::PageFault(RangeFault::NotHttp), 1, no_answer, "", "", 0},
      // More head than libcurl reads: no answer, and no memory spent on it.
      {"1 MiB of headers", test::PageFault(RangeFault::HugeHeaders), 1, no_answer, "", "", 0},
      // Cut at the 256 MiB every answer is allowed.
      {"1 GiB body", test::GiantFile(test::FileBytes::Plain), 1, read_failed, "", "",
       std::size_t{256} << 20},
      {"206 with a wrong Content-Range",
       {.size = 10000, .fault = RangeFault::WrongStart},
       1,
       "206 Partial Content",
       wrong_range_body,
       wrong_range_body,
       wrong_range_body.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RangeFileServer server(c.server);
    HttpRequestOptions options;
    options.url = server.Url("/doc.json");
    options.timeout_seconds = c.timeout_seconds;
    // The guard fires 5 s after the time-out, so a call that ignores its time-out is caught
    // instead of blocking the run.
    const test::StopAfterDeadline hang_guard(std::chrono::seconds(c.timeout_seconds + 5));
    const HttpResult result = HttpFetch(options);
    EXPECT_FALSE(hang_guard.Fired());
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(test::SameBytes(result.text, c.text));
    EXPECT_EQ(result.body.size(), c.body_size);
    // Bodies of a million bytes or more, here the 256 MiB cut, are checked by size only, to avoid
    // comparing that many bytes.
    if (c.body_size < 1000000) {
      EXPECT_TRUE(test::SameBytes(result.body, c.body));
    }
  }
}

// Five bytes at 400 ms gaps take about 2 s in total, yet no single silence reaches the 1 s
// time-out, so the answer completes as 200 with "abcde".
TEST(HttpFetchTest, TimeOutCountsSilenceNotTotalTime) {
  RawHttpServer server([](const RawRequest&) {
    RawReply reply{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"};
    reply.trickle = {"a", "b", "c", "d", "e"};
    reply.gap = std::chrono::milliseconds(400);
    return reply;
  });
  HttpRequestOptions options;
  options.url = server.Url("/slow");
  options.timeout_seconds = 1;  // well below the 2 s the whole answer takes
  const HttpResult result = HttpFetch(options);
  EXPECT_EQ(result.status, "200 OK");
  EXPECT_EQ(result.text, "abcde");
}

TEST(HttpFetchTest, StopOfTheTaskAbortsAWaitingTransfer) {
  struct Case {
    std::string name;
    std::string sent_before_stop;
    std::vector<std::string> statuses;  // the stop may overtake the answer's first bytes
  };
  const Case cases[] = {
      {"before the answer", "", {"712 服务器未响应!"}},
      {"during the body",
       "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npart",
       {"712 服务器未响应!", "713 读取数据失败!"}},
  };
  for (const Case& c : cases) {
    // The handler requests the stop as soon as the request arrives and then stalls, so only the
    // stop can end the wait before the 30 s default time-out.
    auto stop = std::make_shared<StopState>();
    RawHttpServer server([&](const RawRequest&) {
      stop->RequestStop();
      return RawReply{c.sent_before_stop, RawReply::Then::Stall};
    });
    // The scope makes this StopState the current task's stop for the duration of HttpFetch.
    CurrentTask::Scope scope({.stop = stop});
    HttpRequestOptions options;
    options.url = server.Url("/slow");  // default time-out: 30 seconds
    const auto start = Clock::now();
    const HttpResult result = HttpFetch(options);
    // Returning within 3 s, far below 30 s, shows the stop aborted the transfer; text stays empty
    // whichever of the listed statuses wins the race.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << c.name;
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), result.status), c.statuses.end())
        << c.name << ": " << result.status;
    EXPECT_EQ(result.text, "") << c.name;
  }
}

// Three calls in a row are served over a single connection, and the head sent is byte for byte the
// same each time.
TEST(HttpFetchTest, SequentialCallsReuseTheConnection) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "same"));
  HttpRequestOptions options;
  options.url = server.Url("/one");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(HttpFetch(options).text, "same");
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(server.Connections(), 1);
  // What is sent does not change when the connection is reused.
  EXPECT_EQ(server.Requests()[0].head, server.Requests()[2].head);
}

// Basic credentials are sent only when both user name and password are non-empty; with an empty
// password no Authorization line is sent.
TEST(HttpFetchTest, BasicCredentialsForServer) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", ""));
  HttpRequestOptions options;
  options.url = server.Url("/auth");
  options.user_name = "user";
  options.password = "pw";
  EXPECT_EQ(HttpFetch(options).status, "200 OK");
  options.password = "";  // only both texts together count
  EXPECT_EQ(HttpFetch(options).status, "200 OK");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Basic dXNlcjpwdw==");
  EXPECT_FALSE(server.Requests()[1].Header("Authorization"));
}

// Through a proxy the request line carries the absolute URL. Proxy credentials go in
// Proxy-Authorization, no Proxy-Connection header is added, and the default User-Agent still
// reaches the proxy.
TEST(HttpFetchTest, ProxyGetsAbsoluteRequestWithItsCredentials) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", "via proxy"));
  test::ForwardProxy proxy;
  HttpRequestOptions options;
  options.url = server.Url("/p?q=1");
  options.proxy = proxy.Address();
  options.proxy_user = "u";
  options.proxy_password = "p";
  const HttpResult result = HttpFetch(options);
  EXPECT_EQ(result.text, "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RawRequest seen = proxy.Requests()[0];
  EXPECT_EQ(seen.RequestLine(), "GET " + server.Url("/p?q=1") + " HTTP/1.1");
  EXPECT_EQ(seen.Header("Proxy-Authorization"), "Basic dTpw");
  EXPECT_FALSE(seen.Header("Proxy-Connection"));
  EXPECT_EQ(seen.Header("User-Agent"), kDefaultUserAgent.substr(12));
}

// For HTTPS the proxy sees only a CONNECT to host:port with the proxy credentials and no Cookie.
// The plain server behind it makes the TLS handshake fail, which is reported as 711.
TEST(HttpFetchTest, HttpsThroughProxyOpensATunnel) {
  RawHttpServer server(test::AnswerAlways("200 OK", "", ""));  // no TLS: the handshake fails
  test::ForwardProxy proxy;
  HttpRequestOptions options;
  options.url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/secret";
  options.proxy = proxy.Address();
  options.proxy_user = "u";
  options.proxy_password = "p";
  options.timeout_seconds = 1;
  const HttpResult result = HttpFetch(options);
  EXPECT_EQ(result.status, "711 发送请求失败!");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RawRequest seen = proxy.Requests()[0];
  const std::string authority = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(seen.RequestLine(), "CONNECT " + authority + " HTTP/1.1");
  EXPECT_EQ(seen.Header("Proxy-Authorization"), "Basic dTpw");
  EXPECT_FALSE(seen.Header("Proxy-Connection"));
  EXPECT_FALSE(seen.Header("Cookie"));
}

}  // namespace
}  // namespace pixora
