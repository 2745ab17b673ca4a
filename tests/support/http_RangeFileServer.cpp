/*
 * Answers each recorded request for one served file. Answer checks redirect paths first, then a
 * HEAD rule, then the faults that replace the answer with a page, silence, a non-HTTP greeting or
 * a self-redirect. Everything else goes to FileAnswer, which builds a 200, 206 or 416 head and
 * decides how the body goes out: streamed in pieces from Bytes, partly trickled, or cut short and
 * followed by close or stall. The bytes come from the options' content string, from a run of 'x',
 * or from the RangeFileByte pattern, so a generated file of any size is never held whole.
 */
#include "tests/support/http_RangeFileServer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace pixora::test {
namespace {

// Start offset that marks the request for the second segment: DropMidSegment only breaks off an
// answer whose Range begins exactly here.
constexpr long long kMiB = 1 << 20;

struct Range {
  long long first = 0;
  std::optional<long long> last;
};

// "bytes=first-[last]"
std::optional<Range> ParseRange(std::string_view value) {
  if (!value.starts_with("bytes=")) return std::nullopt;
  value.remove_prefix(6);
  Range range;
  const char* end = value.data() + value.size();
  // "bytes=100-199" gives first 100 and last 199, and "bytes=100-" gives first 100 with no last.
  // "bytes=-500" is rejected: from_chars reads -500 and then finds no '-'. In "bytes=0-1,5-6" only
  // 0-1 is read, because the second from_chars stops at the comma.
  auto [p, error] = std::from_chars(value.data(), end, range.first);
  if (error != std::errc() || p == end || *p != '-') return std::nullopt;
  ++p;
  if (p != end) {
    long long last = 0;
    if (std::from_chars(p, end, last).ec != std::errc()) return std::nullopt;
    range.last = last;
  }
  return range;
}

// The text between the first and the last space of the request line: "GET /file.bin?x=1 HTTP/1.1"
// gives "/file.bin?x=1".
std::string Target(const RawRequest& request) {
  const std::string line = request.RequestLine();
  const size_t from = line.find(' ') + 1;
  return line.substr(from, line.rfind(' ') - from);
}

std::string Path(const std::string& target) {
  // Drops any query: "/file.bin?x=1" becomes "/file.bin".
  return target.substr(0, target.find('?'));
}

// Header lines of about 1 KB each, `bytes` in all.
std::string FillerLines(long long bytes) {
  std::string lines;
  // Each line is "X-Filler-n: ", 1000 'f' and CR LF. The loop stops at the first total at or above
  // `bytes`, so it overshoots by less than one line.
  for (int n = 0; static_cast<long long>(lines.size()) < bytes; ++n) {
    lines += "X-Filler-" + std::to_string(n) + ": " + std::string(1000, 'f') + "\r\n";
  }
  return lines;
}

// The answer's head, and its body unless the request was a HEAD.
RawReply PageAnswer(std::string_view status, const std::string& body, bool head) {
  // A HEAD answer still carries the body's Content-Length; it just leaves the body out.
  std::string answer =
      "HTTP/1.1 " + std::string(status) +
      "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  if (!head) answer += body;
  return RawReply{std::move(answer)};
}

}  // namespace

// Multiplies the position by a fixed odd constant, folds the high bits down and keeps the top
// byte. A zero result becomes 0x01, which keeps the never-zero rule.
char RangeFileByte(long long position) {
  std::uint64_t x = static_cast<std::uint64_t>(position) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  const char byte = static_cast<char>(x >> 56);
  return byte == 0 ? '\x01' : byte;
}

std::string RangeFileBytes(long long first, long long count) {
  // A negative count gives an empty string.
  std::string bytes(static_cast<size_t>(std::max(count, 0LL)), '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = RangeFileByte(first + static_cast<long long>(i));
  return bytes;
}

// Readable names for test output. "?" covers any value that the switch has no case for.
const char* FaultName(RangeFault fault) {
  switch (fault) {
    case RangeFault::None:
      return "sound";
    case RangeFault::NoLength:
      return "no length";
    case RangeFault::WholeFile:
      return "whole file for a range";
    case RangeFault::DropMidSegment:
      return "second segment dropped";
    case RangeFault::WrongStart:
      return "wrong Content-Range";
    case RangeFault::LongAnswer:
      return "range answer too long";
    case RangeFault::ShortAnswer:
      return "range answer too short";
    case RangeFault::StallAfterChunk:
      return "stall after a chunk";
    case RangeFault::DropMidBody:
      return "dropped mid-body";
    case RangeFault::Silent:
      return "never answers";
    case RangeFault::ByteASecond:
      return "a byte a second";
    case RangeFault::ServerError:
      return "500 page";
    case RangeFault::NotFound:
      return "404 page";
    case RangeFault::RedirectLoop:
      return "redirect loop";
    case RangeFault::NotHttp:
      return "status line not HTTP";
    case RangeFault::HugeHeaders:
      return "1 MiB of headers";
  }
  return "?";
}

RangeFileOptions PageFault(RangeFault fault) {
  // The fault page is served as the file content, and the error page is the body of the 500 and
  // 404 answers.
  return RangeFileOptions{.fault = fault, .content = kFaultPage, .error_page = kFaultErrorPage};
}

RangeFileOptions GiantFile(FileBytes bytes) {
  // A 1 GiB file of generated bytes. Its body is streamed piece by piece, so it is never held in
  // memory.
  return RangeFileOptions{.size = 1LL << 30, .bytes = bytes};
}

RangeFileServer::RangeFileServer(RangeFileOptions options)
    : options_(std::move(options)),
      server_([this](const RawRequest& request) { return Answer(request); }) {}

std::vector<RawRequest> RangeFileServer::Gets() const {
  std::vector<RawRequest> gets;
  for (const RawRequest& request : server_.Requests()) {
    if (request.RequestLine().starts_with("GET ")) gets.push_back(request);
  }
  return gets;
}

// Sorting makes the result independent of which segment's request arrived first. The match is
// case-sensitive and takes the header line exactly as sent.
std::vector<std::string> RangeFileServer::RangeLines() const {
  std::vector<std::string> lines;
  for (const RawRequest& request : Gets()) {
    for (const std::string& line : request.HeaderLines()) {
      if (line.starts_with("Range")) lines.push_back(line);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

long long RangeFileServer::Size() const {
  // A content string overrides the size option.
  return options_.content ? static_cast<long long>(options_.content->size()) : options_.size;
}

std::string RangeFileServer::Bytes(long long first, long long count) const {
  if (options_.content) {
    // substr shortens the count at the end of the content, so a range past the end yields fewer
    // bytes rather than an exception, as long as `first` lies within the content.
    return options_.content->substr(static_cast<size_t>(first), static_cast<size_t>(count));
  }
  if (options_.bytes == FileBytes::Plain) return std::string(static_cast<size_t>(count), 'x');
  return RangeFileBytes(first, count);
}

RawReply RangeFileServer::Answer(const RawRequest& request) const {
  const std::string target = Target(request);
  const std::string path = Path(target);
  // Redirects are checked before any fault, so a listed path gets its 302 even under Silent or
  // NotHttp.
  for (const RangeRedirect& redirect : options_.redirects) {
    if (redirect.path == path) {
      return RawReply{HttpAnswer(
          "302 Found", "Location: " + redirect.location + "\r\n" + redirect.head_lines, "")};
    }
  }
  const bool head = request.RequestLine().starts_with("HEAD ");
  // Under BodyRequests a HEAD skips the fault switch below. In FileAnswer only NoLength still
  // affects it, because HEAD returns before any Range handling.
  if (head && options_.target == FaultTarget::BodyRequests) {
    return FileAnswer(request, head, options_.head_lines);
  }
  switch (options_.fault) {
    case RangeFault::Silent:
      return RawReply{"", RawReply::Then::Stall};
    case RangeFault::NotHttp:
      return RawReply{"SSH-2.0-OpenSSH_9.2\r\n\r\n", RawReply::Then::Close};
    case RangeFault::RedirectLoop:
      // Redirects to the exact target just requested, query included, so every follow lands here
      // again.
      return RawReply{"HTTP/1.1 302 Found\r\nLocation: " + target +
                      "\r\nContent-Length: 0\r\n\r\n"};
    case RangeFault::ServerError:
      return PageAnswer("500 Internal Server Error", options_.error_page, head);
    case RangeFault::NotFound:
      return PageAnswer("404 Not Found", options_.error_page, head);
    case RangeFault::HugeHeaders:
      // The filler goes before the configured head lines, giving kHugeHeaderBytes or slightly more
      // of extra header.
      return FileAnswer(request, head, FillerLines(kHugeHeaderBytes) + options_.head_lines);
    default:
      return FileAnswer(request, head, options_.head_lines);
  }
}

RawReply RangeFileServer::FileAnswer(const RawRequest& request, bool head,
                                     const std::string& head_lines) const {
  const long long size = Size();
  const RangeFault fault = options_.fault;
  // Without a Content-Length the connection closes after the body (see the reply's `then` below),
  // so the end of the stream marks the end of the body.
  const bool with_length = fault != RangeFault::NoLength;
  const std::string length_line =
      with_length ? "Content-Length: " + std::to_string(size) + "\r\n" : "";
  if (head) return RawReply{"HTTP/1.1 200 OK\r\n" + head_lines + length_line + "\r\n"};

  const std::optional<std::string> range_value = request.Header("Range");
  std::optional<Range> range = range_value ? ParseRange(*range_value) : std::nullopt;
  // WholeFile ignores any Range and always answers 200 with the whole file.
  if (fault == RangeFault::WholeFile) range.reset();
  // A 206 nobody asked for, as if for the whole file.
  if (fault == RangeFault::WrongStart && !range) range = Range{};
  long long first = 0;
  long long last = size - 1;
  std::string answer;
  if (!range) {
    answer = "HTTP/1.1 200 OK\r\n" + head_lines + length_line + "\r\n";
  } else {
    first = range->first;
    // last is clamped to the file's end: with size 1000, "bytes=900-2000" gives 900-999. A missing
    // last also means the end of the file.
    last = std::min(range->last.value_or(size - 1), size - 1);
    // The shift comes after clamping: "bytes=0-8191" gives Content-Range 4096-8191 and 4096 body
    // bytes. With no Range at all it becomes 4096 to the end.
    if (fault == RangeFault::WrongStart) first += 4096;
    if (fault == RangeFault::LongAnswer) last = size - 1;
    // Halves the span: 0-999 becomes 0-499, which is 500 bytes.
    if (fault == RangeFault::ShortAnswer) last = first + (last - first) / 2;
    // Checked after the fault shifts, so WrongStart can turn a valid range near the end into a
    // 416.
    if (first >= size) {
      return RawReply{HttpAnswer("416 Range Not Satisfiable",
                                 "Content-Range: bytes */" + std::to_string(size) + "\r\n", "")};
    }
    answer = "HTTP/1.1 206 Partial Content\r\n" + head_lines + "Content-Range: bytes " +
             std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size) +
             "\r\n";
    if (with_length) answer += "Content-Length: " + std::to_string(last - first + 1) + "\r\n";
    answer += "\r\n";
  }
  const long long count = last - first + 1;
  long long sent = count;
  // The head is sent whole as `bytes`; the body follows from the stream or the trickle set up
  // below.
  RawReply reply{std::move(answer), with_length ? RawReply::Then::KeepOpen : RawReply::Then::Close};
  if (fault == RangeFault::DropMidBody ||
      (fault == RangeFault::DropMidSegment && range && range->first == kMiB)) {
    sent = count / 2;
    reply.then = RawReply::Then::Close;
  } else if (fault == RangeFault::StallAfterChunk && range) {
    // Applies only when the request has a Range; a plain GET under this fault gets the full 200
    // body.
    sent = std::min(count, 20480LL);
    reply.then = RawReply::Then::Stall;
  } else if (fault == RangeFault::ByteASecond) {
    // The last kTrickledBytes of the body, or all of it if the body is shorter, are written one
    // byte at a time, kTrickleGap apart. The rest goes into `bytes`, so this reply uses no stream.
    const long long trickled = std::min<long long>(kTrickledBytes, count);
    sent = count - trickled;
    for (long long i = sent; i < count; ++i) reply.trickle.push_back(Bytes(first + i, 1));
    reply.gap = kTrickleGap;
    reply.bytes += Bytes(first, sent);
    return reply;
  }
  reply.stream_bytes = sent;
  // Called on the serving thread with offsets relative to the body's start, which are shifted by
  // `first` into file positions.
  reply.stream = [this, first](long long offset, std::size_t piece) {
    return Bytes(first + offset, static_cast<long long>(piece));
  };
  return reply;
}

}  // namespace pixora::test
