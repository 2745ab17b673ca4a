/*
 * A per-connection loop in Serve reads a request head and then Content-Length bytes of body. It
 * records the request under the mutex and asks the handler for a RawReply. The reply is written in
 * a fixed order: `bytes`, then each trickle piece after a wait of `gap`, then `stream_bytes`
 * produced by `stream` in 256 KiB pieces. Its `then` value finally keeps the loop going, shuts the
 * socket down, or holds the socket silent. Every wait and write watches the listener's stop
 * signal, so destruction ends each connection.
 */
#include "tests/support/http_RawServer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>

#include "text/TextMarkers.h"

namespace pixora::test {
namespace {

// Largest piece asked of a reply's stream at once; this bounds memory for bodies of any size.
constexpr long long kStreamPiece = 256 * 1024;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string RawRequest::RequestLine() const {
  // Everything before the first CR LF, for example "GET /file.bin HTTP/1.1".
  return head.substr(0, head.find("\r\n"));
}

std::vector<std::string> RawRequest::HeaderLines() const {
  std::vector<std::string> lines;
  size_t from = head.find("\r\n");
  while (from != std::string::npos) {
    from += 2;
    const size_t end = head.find("\r\n", from);
    // end == from is the empty line that closes the head; header lines are collected only up to
    // it.
    if (end == std::string::npos || end == from) break;
    lines.push_back(head.substr(from, end - from));
    from = end;
  }
  return lines;
}

// Returns the first match only: the name before the colon is trimmed and compared in any case, and
// the value is trimmed. "range:  bytes=0-9 " gives "bytes=0-9".
std::optional<std::string> RawRequest::Header(std::string_view name) const {
  for (const std::string& line : HeaderLines()) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos &&
        SameText(Trim(std::string_view(line).substr(0, colon)), name, CaseRule::Insensitive)) {
      return std::string(Trim(std::string_view(line).substr(colon + 1)));
    }
  }
  return std::nullopt;
}

// Counts repeated headers that Header would hide behind the first match.
int RawRequest::CountHeaders(std::string_view name) const {
  int count = 0;
  for (const std::string& line : HeaderLines()) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos &&
        SameText(Trim(std::string_view(line).substr(0, colon)), name, CaseRule::Insensitive)) {
      ++count;
    }
  }
  return count;
}

std::string HttpAnswer(std::string_view status, std::string_view header_lines,
                       std::string_view body) {
  std::string answer = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(header_lines);
  // The Content-Length always follows the caller's header lines and always equals the body's size.
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  answer += body;
  return answer;
}

std::function<RawReply(const RawRequest&)> AnswerAlways(std::string status, std::string headers,
                                                        std::string body) {
  // Status, headers and body are copied into the lambda, so the handler owns them after this call
  // returns.
  return [=](const RawRequest&) { return RawReply{HttpAnswer(status, headers, body)}; };
}

// A failed check is reported to the test without stopping it. The first line is removed whenever
// one exists, even if it is not the Host line.
std::vector<std::string> LinesAfterHost(const RawRequest& request) {
  std::vector<std::string> lines = request.HeaderLines();
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) {
    EXPECT_TRUE(lines.front().starts_with("Host: 127.0.0.1:")) << lines.front();
    lines.erase(lines.begin());
  }
  return lines;
}

RawHttpServer::RawHttpServer(Handler handler)
    : handler_(std::move(handler)),
      listener_([this](Fd client, int number) { Serve(std::move(client), number); }) {}

RawHttpServer::~RawHttpServer() = default;

std::string RawHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(listener_.port()) + std::string(path);
}

std::vector<RawRequest> RawHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int RawHttpServer::Connections() const {
  return listener_.Connections();
}

void RawHttpServer::Serve(Fd client, int number) {
  std::string pending;
  const StopSignal& stop = listener_.stop();
  while (true) {
    auto head = ReadHead(client.get(), stop, pending);
    if (!head) return;
    RawRequest request;
    request.connection = number;
    request.head = std::move(*head);
    // Without a Content-Length, or with one from_chars cannot read, the body length stays 0.
    size_t length = 0;
    if (auto value = request.Header("Content-Length")) {
      std::from_chars(value->data(), value->data() + value->size(), length);
    }
    // Reads until the whole body is present. Any bytes beyond it stay in `pending` for the next
    // request.
    while (pending.size() < length) {
      auto more = ReadSome(client.get(), stop);
      if (!more) return;
      pending += *more;
    }
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    {
      // The request is recorded before the handler runs, so Requests shows it even while its reply
      // stalls or trickles.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    RawReply reply = handler_(request);
    if (!WriteAll(client.get(), reply.bytes, stop)) return;
    for (const std::string& piece : reply.trickle) {
      // The pause is the server's slowness under test; a stop cuts it short.
      if (stop.WaitRaised(static_cast<int>(reply.gap.count()))) return;
      if (!WriteAll(client.get(), piece, stop)) return;
    }
    // Each piece is at most kStreamPiece bytes, and the last one is shorter: 600 KiB goes out as
    // 256 KiB, 256 KiB and 88 KiB.
    for (long long offset = 0; offset < reply.stream_bytes;) {
      const auto count =
          static_cast<std::size_t>(std::min(reply.stream_bytes - offset, kStreamPiece));
      if (!WriteAll(client.get(), reply.stream(offset, count), stop)) return;
      offset += static_cast<long long>(count);
    }
    if (reply.then == RawReply::Then::Close) {
      ::shutdown(client.get(), SHUT_RDWR);
      return;
    }
    if (reply.then == RawReply::Then::Stall) {
      // Hold the connection open and silent until the server goes away.
      while (WaitReadable(client.get(), stop) == WaitResult::Ready) {
        // Incoming bytes are read and discarded. The loop ends when the client closes or the stop
        // is raised.
        if (!ReadSome(client.get(), stop)) break;
      }
      return;
    }
  }
}

}  // namespace pixora::test
