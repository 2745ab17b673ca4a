#pragma once
// A loopback HTTP server on raw sockets that records every request exactly as
// it arrived and answers with whatever bytes the test scripts: well-formed,
// truncated, malformed, or nothing at all.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/http_LoopbackListener.h"
#include "tests/support/http_Socket.h"

namespace pixora::test {

struct RawRequest {
  std::string head;  // request line and header lines, each with CR LF, then the empty line
  std::string body;
  int connection = 0;  // 1-based number of the connection it came on

  std::string RequestLine() const;
  // The header lines without the request line, in the order sent.
  std::vector<std::string> HeaderLines() const;
  // Value of the first header of that name (any case), blanks trimmed.
  std::optional<std::string> Header(std::string_view name) const;
  int CountHeaders(std::string_view name) const;
};

struct RawReply {
  enum class Then { KeepOpen, Close, Stall };
  std::string bytes;
  Then then = Then::KeepOpen;
  // Written after `bytes`, one by one, `gap` apart: a slow but living server.
  std::vector<std::string> trickle = {};
  std::chrono::milliseconds gap{0};
  // Written last: `stream_bytes` bytes that `stream(offset, count)` makes piece
  // by piece, so that a body of any size is never held whole. A client that
  // hangs up ends it.
  long long stream_bytes = 0;
  std::function<std::string(long long offset, std::size_t count)> stream = {};
};

// "HTTP/1.1 <status>" + extra header lines (each ending in CR LF) + a
// Content-Length for the body + the body.
std::string HttpAnswer(std::string_view status, std::string_view header_lines,
                       std::string_view body);

class RawHttpServer;

// A handler that gives every request the same well-formed answer.
std::function<RawReply(const RawRequest&)> AnswerAlways(std::string status, std::string headers,
                                                        std::string body);

// The header lines the server received after the Host line, which libcurl
// always sends first (checked).
std::vector<std::string> LinesAfterHost(const RawRequest& request);

class RawHttpServer {
 public:
  using Handler = std::function<RawReply(const RawRequest&)>;

  explicit RawHttpServer(Handler handler);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int Port() const { return listener_.port(); }
  std::string Url(std::string_view path = "/") const;
  std::vector<RawRequest> Requests() const;
  int Connections() const;

 private:
  void Serve(Fd client, int number);

  Handler handler_;
  mutable std::mutex mutex_;
  std::vector<RawRequest> requests_;
  LoopbackListener listener_;
};

}  // namespace pixora::test
