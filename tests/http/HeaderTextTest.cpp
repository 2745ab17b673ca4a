/*
 * Checks the plain-text header helpers: normalizing names, looking up values, and reading cookies
 * and the redirect target from an answer's headers.
 */
#include <gtest/gtest.h>

#include "http/HeaderLines.h"
#include "http/HttpFetch.h"

namespace pixora {
namespace {

TEST(NormalizeHeaderNamesTest, RewritesNamesAndDropsLinesWithoutColon) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Names get an upper-case first letter and one after each hyphen, while other letters stay as
  // they are. Empty and colon-less lines vanish, and the result ends without CRLF.
  const Case cases[] = {
      {"user-agent: x\r\naccept-language:zh\r\n", "User-Agent: x\r\nAccept-Language:zh"},
      {"content-TYPE: y", "Content-TYPE: y"},
      {"x-a-b: 1\r\n\r\nno colon here\r\nhost: h", "X-A-B: 1\r\nHost: h"},
      {"\r\naccept: */*", "Accept: */*"},
      {"-lead: v", "-Lead: v"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeHeaderNames(c.in), c.out) << c.in;
}

TEST(HeaderValueTest, TakesTextAfterLastSeparatorOfFirstMatchingLine) {
  const std::string h = "Accept: a\r\nConnection: keep-alive\r\nConnection: close\r\nX: a: b";
  EXPECT_EQ(HeaderValue(h, "Connection"), "keep-alive");
  EXPECT_EQ(HeaderValue(h, "X"), "b");
  EXPECT_EQ(HeaderValue(h, "connection"), "");  // compared with case
  // The separator is a colon plus a space, so a value written straight after the colon is not
  // found.
  EXPECT_EQ(HeaderValue("Connection:keep-alive", "Connection"), "");
}

TEST(ResponseHeaderTest, CookiesAndLocation) {
  const std::string headers =
      "HTTP/1.1 302 Found\r\nSet-Cookie: sid=abc; path=/\r\nSet-Cookie: lang=en\r\n"
      "set-cookie: ignored=1\r\nlocation: http://a/b\r\nLOCATION: http://c/d\r\n\r\n";
  // Set-Cookie is matched with case, and only each value's part before the first semicolon is
  // kept. Location matches in any case, and the last one wins.
  EXPECT_EQ(ResponseCookies(headers), "sid=abc; lang=en");
  EXPECT_EQ(ResponseLocation(headers), "http://c/d");
  EXPECT_EQ(ResponseCookies("HTTP/1.1 200 OK\r\n\r\n"), "");
}

}  // namespace
}  // namespace pixora
