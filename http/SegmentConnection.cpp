/*
 * Runs one Range GET per Fetch call on an easy handle kept between calls, so the connection can
 * serve the next segment. Fetch fills a FetchState on its stack and points all three libcurl
 * callbacks at it. OnHeader records where the newest answer's Content-Range starts, OnBody checks
 * status and start once before passing any chunk to the sink, and OnProgress lets the sink end the
 * transfer. After curl_easy_perform the FetchState flags decide the result: a rejection counts
 * before a sink stop, and both count before libcurl's own error code.
 */
#include "http/SegmentConnection.h"

#include <charconv>
#include <optional>
#include <string>

#include "http/DownloadRequest.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

// The first byte position of a "bytes first-last/length" value.
std::optional<long long> RangeStart(std::string_view raw) {
  const std::string trimmed = TrimSpaces(raw);
  std::string_view value = trimmed;
  if (value.size() < 5 || !SameText(value.substr(0, 5), "bytes", CaseRule::Insensitive))
    return std::nullopt;
  value.remove_prefix(5);
  while (!value.empty() && (value.front() == ' ' || value.front() == '=')) value.remove_prefix(1);
  long long start = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
  // The digits must be followed by a '-'; a value of digits alone, or digits at the very end, is
  // refused.
  if (error != std::errc() || end == value.data() + value.size() || *end != '-')
    return std::nullopt;
  return start;
}

// One fetch's view of the transfer, handed to libcurl's callbacks.
struct FetchState {
  CURL* easy = nullptr;
  long long first = 0;
  ChunkSink* sink = nullptr;
  // Stays nullopt when the answer has no parsable Content-Range, and nullopt never equals first in
  // Check.
  std::optional<long long> content_range_start;  // of the newest answer
  bool checked = false;
  bool rejected = false;
  bool sink_ended = false;

  // Whether the answer is the range asked for; looked at once, before the
  // first byte of the body goes anywhere.
  bool Check() {
    if (!checked) {
      checked = true;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      // Only a 206 whose range starts at the first byte asked for passes. A 200 carrying the whole
      // file is refused, so a server that ignores Range never writes to the sink.
      rejected = status != 206 || content_range_start != first;
    }
    return !rejected;
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<FetchState*>(user);
  const size_t length = size * count;
  std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    // The status line of every answer clears the start, so a Content-Range from an earlier answer
    // in a redirect chain does not carry over to the final one.
    state.content_range_start.reset();  // a new answer after a redirect
    return length;
  }
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos &&
      SameText(TrimSpaces(line.substr(0, colon)), "Content-Range", CaseRule::Insensitive)) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    state.content_range_start = RangeStart(value);
  }
  return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<FetchState*>(user);
  const size_t length = size * count;
  // Returning CURL_WRITEFUNC_ERROR makes curl_easy_perform fail; the rejected flag is what tells
  // Fetch why.
  if (!state.Check()) return CURL_WRITEFUNC_ERROR;
  if (!state.sink->Take(std::string_view(data, length))) {
    state.sink_ended = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& state = *static_cast<FetchState*>(user);
  // A nonzero return makes libcurl abort the transfer.
  if (state.sink->GoOn()) return 0;
  state.sink_ended = true;
  return 1;
}

}  // namespace

struct SegmentConnection::Handle {
  CurlEasy easy;
};

SegmentConnection::SegmentConnection(std::chrono::seconds time_out)
    : handle_(std::make_unique<Handle>()) {
  // Without a handle every Fetch returns Failed.
  handle_->easy = CurlTransfer::NewEasy();
  CURL* e = handle_->easy.get();
  if (!e) return;
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // libcurl hands over at most this much per call, so a worker holds no more.
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kChunkBytes);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(time_out.count()));
  // Less than 1 byte per second for time_out seconds aborts the transfer, which acts as the idle
  // limit.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(time_out.count()));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  // Libcurl calls the progress function only while NOPROGRESS is 0.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
}

SegmentConnection::~SegmentConnection() = default;

SegmentFetch SegmentConnection::Fetch(std::string_view url, long long first, long long last,
                                      ChunkSink& sink) {
  CURL* e = handle_->easy.get();
  if (!e) return SegmentFetch::Failed;
  CurlHeaderList headers;
  for (std::string_view line : DownloadRequest::kHeaderLines) {
    if (!headers.Append(line)) return SegmentFetch::Failed;
  }
  // The range is inclusive at both ends: first 0 and last 1048575 ask for 1048576 bytes.
  if (!headers.Append("Range:bytes=" + std::to_string(first) + "-" + std::to_string(last)))
    return SegmentFetch::Failed;
  const std::string address(url);
  FetchState state;
  state.easy = e;
  state.first = first;
  state.sink = &sink;
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &state);

  const CURLcode code = curl_easy_perform(e);
  // The handle outlives this call; nothing may point at this call's locals.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
  // Rejection is checked first because a rejected body also makes curl_easy_perform return an
  // error.
  if (state.rejected) return SegmentFetch::Rejected;
  if (state.sink_ended) return SegmentFetch::Ended;
  if (code != CURLE_OK) return SegmentFetch::Failed;
  // An answer without a body was not looked at yet.
  return state.Check() ? SegmentFetch::Complete : SegmentFetch::Rejected;
}

}  // namespace pixora
