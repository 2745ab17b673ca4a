#include "tests/support/http_RangeFileServer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace pixora::test {
namespace {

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

std::string Target(const RawRequest& request) {
  const std::string line = request.RequestLine();
  const size_t from = line.find(' ') + 1;
  return line.substr(from, line.rfind(' ') - from);
}

std::string Path(const std::string& target) {
  return target.substr(0, target.find('?'));
}

}  // namespace

char RangeFileByte(long long position) {
  std::uint64_t x = static_cast<std::uint64_t>(position) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  const char byte = static_cast<char>(x >> 56);
  return byte == 0 ? '\x01' : byte;
}

std::string RangeFileBytes(long long first, long long count) {
  std::string bytes(static_cast<size_t>(std::max(count, 0LL)), '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = RangeFileByte(first + static_cast<long long>(i));
  return bytes;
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

RawReply RangeFileServer::Answer(const RawRequest& request) const {
  const std::string path = Path(Target(request));
  for (const RangeRedirect& redirect : options_.redirects) {
    if (redirect.path == path) {
      return RawReply{HttpAnswer(
          "302 Found", "Location: " + redirect.location + "\r\n" + redirect.head_lines, "")};
    }
  }
  const long long size = options_.size;
  const bool head = request.RequestLine().starts_with("HEAD ");
  const bool with_length = options_.fault != RangeFault::NoLength;
  const std::string length_line =
      with_length ? "Content-Length: " + std::to_string(size) + "\r\n" : "";
  if (head) {
    return RawReply{"HTTP/1.1 200 OK\r\n" + options_.head_lines + length_line + "\r\n"};
  }

  const std::optional<std::string> range_value = request.Header("Range");
  const std::optional<Range> range = range_value ? ParseRange(*range_value) : std::nullopt;
  if (!range || options_.fault == RangeFault::WholeFile) {
    std::string answer = "HTTP/1.1 200 OK\r\n" + options_.head_lines + length_line + "\r\n";
    answer += RangeFileBytes(0, size);
    return RawReply{std::move(answer),
                    with_length ? RawReply::Then::KeepOpen : RawReply::Then::Close};
  }
  long long first = range->first;
  long long last = std::min(range->last.value_or(size - 1), size - 1);
  if (options_.fault == RangeFault::WrongStart) first += 4096;
  if (options_.fault == RangeFault::LongAnswer) last = size - 1;
  if (options_.fault == RangeFault::ShortAnswer) last = first + (last - first) / 2;
  if (first >= size) {
    return RawReply{HttpAnswer("416 Range Not Satisfiable",
                               "Content-Range: bytes */" + std::to_string(size) + "\r\n", "")};
  }
  const long long count = last - first + 1;
  std::string answer = "HTTP/1.1 206 Partial Content\r\n" + options_.head_lines +
                       "Content-Range: bytes " + std::to_string(first) + "-" +
                       std::to_string(last) + "/" + std::to_string(size) + "\r\n";
  if (with_length) answer += "Content-Length: " + std::to_string(count) + "\r\n";
  answer += "\r\n";
  switch (options_.fault) {
    case RangeFault::DropMidSegment:
      if (range->first == kMiB) {
        answer += RangeFileBytes(first, count / 2);
        return RawReply{std::move(answer), RawReply::Then::Close};
      }
      break;
    case RangeFault::StallAfterChunk:
      answer += RangeFileBytes(first, std::min(count, 20480LL));
      return RawReply{std::move(answer), RawReply::Then::Stall};
    default:
      break;
  }
  answer += RangeFileBytes(first, count);
  return RawReply{std::move(answer),
                  with_length ? RawReply::Then::KeepOpen : RawReply::Then::Close};
}

}  // namespace pixora::test
