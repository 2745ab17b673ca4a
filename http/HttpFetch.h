#pragma once
// The general page fetcher: one complete HTTP exchange, the answer as GBK
// text. Failures come back as a numbered message in `status`, never thrown.

#include <string>
#include <string_view>

namespace pixora {

struct HttpRequestOptions {
  std::string url;
  int method = 0;  // index into GET, POST, HEAD, PUT, OPTIONS, DELETE, TRACE, CONNECT
  std::string body_text;
  std::string cookies;
  std::string extra_headers;
  bool forbid_redirects = false;
  std::string user_name;
  std::string password;
  std::string proxy;  // host:port
  std::string proxy_user;
  std::string proxy_password;
  int timeout_seconds = 0;  // below 1: 30 seconds
  bool merge_cookies = true;
  bool complete_headers = true;
  std::string body_bytes;
  bool normalize_header_names = true;
};

struct [[nodiscard]] HttpResult {
  std::string text;     // the body as text, up to its first zero byte; empty on every failure
  std::string status;   // "200 OK" and the like, or a numbered failure message
  std::string headers;  // the final response's header block, status line first
  std::string cookies;  // name=value items of its Set-Cookie lines, "; " between them
  std::string location;
  std::string body;  // raw bytes; after "713 读取数据失败!" those read before the failure
};

HttpResult HttpFetch(const HttpRequestOptions& options);

std::string NormalizeHeaderNames(std::string_view headers);
std::string HeaderValue(std::string_view headers, std::string_view name);

}  // namespace pixora
