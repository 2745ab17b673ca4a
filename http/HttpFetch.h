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

struct HttpResult {
  std::string text;
  std::string status;
  std::string headers;
  std::string cookies;
  std::string location;
  std::string body;
};

HttpResult HttpFetch(const HttpRequestOptions& options);

std::string NormalizeHeaderNames(std::string_view headers);
std::string HeaderValue(std::string_view headers, std::string_view name);

}  // namespace pixora
