#pragma once
// The second request engine: raw response bytes, numeric status, headers set
// one by one, and an optional reusable request object.

#include <memory>
#include <optional>
#include <string>

namespace pixora {

// A request object that keeps its connection between calls.
class HttpRequestObject;

struct ObjectRequestOptions {
  std::string url;
  int method = 0;
  std::string body_text;
  std::optional<std::string> cookies;
  std::string extra_headers;
  bool forbid_redirects = false;
  std::string body_bytes;
  std::string proxy;
  int timeout_seconds = 0;  // -1: the object's own time-outs; other values below 1: 15 s
  std::string proxy_user;
  std::string proxy_password;
  int credential_flags = 1;
  std::shared_ptr<HttpRequestObject> request_object;
  bool merge_cookies = true;
  bool complete_headers = true;
  bool normalize_header_names = true;
};

struct [[nodiscard]] ObjectRequestResult {
  std::string body;
  std::string headers;
  int status = 0;
  std::string cookies;
};

ObjectRequestResult HttpObjectFetch(const ObjectRequestOptions& options);

}  // namespace pixora
