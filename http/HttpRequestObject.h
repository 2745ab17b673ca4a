#pragma once
// The scriptable request object behind HttpObjectFetch: settings are made
// member by member, then Send runs the exchange synchronously. It keeps its
// own connection cache and cookie store for as long as it lives, so a caller
// that holds one object reuses its connection from call to call.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "http/HttpObjectFetch.h"

namespace pixora {

enum class RedirectPolicy { Follow, Forbid };
enum class CertificateCheck { Verify, IgnoreErrors };

class HttpRequestObject {
 public:
  HttpRequestObject();
  ~HttpRequestObject();
  HttpRequestObject(const HttpRequestObject&) = delete;
  HttpRequestObject& operator=(const HttpRequestObject&) = delete;

  // Callers that share one object take turns through this lock.
  [[nodiscard]] std::unique_lock<std::mutex> Lock();

  // Milliseconds; 0 means no limit. Defaults: resolve 0, connect 60000, send
  // and receive 30000. Kept across requests.
  void SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms);
  // host:port of an HTTP proxy; empty for none. Kept across requests.
  void SetProxy(std::string_view proxy);
  // Starts a new request: the headers, options and credentials of the
  // previous one are dropped, the response is cleared.
  void Open(std::string_view verb, std::string_view url);
  void SetRedirectPolicy(RedirectPolicy policy);
  void SetCertificateCheck(CertificateCheck check);
  // flags 1: the credentials are for the proxy; otherwise for the server.
  void SetCredentials(std::string_view user, std::string_view password, int flags);
  // Sets (or replaces) one header. False for an empty name or a name or
  // value holding a line break.
  [[nodiscard]] bool SetRequestHeader(std::string_view name, std::string_view value);
  // Sends the request with `body` and waits for the whole answer. False on any
  // failure; the response is then empty.
  [[nodiscard]] bool Send(std::string_view body);

  const std::string& ResponseBody() const;
  // The response header lines without the status line, each followed by CR LF,
  // then the empty line that ends them.
  std::string GetAllResponseHeaders() const;
  int Status() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pixora
