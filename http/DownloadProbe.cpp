/*
 * Makes head-only requests ahead of a download. Size follows redirects, sends the shared download
 * header lines and reads the length libcurl reports. FileName sends a user agent that changes with
 * the clock, does not follow redirects, and prefers a Content-Location short enough for the name
 * buffer over the address. Both requests are built by NewHeadRequest and run through
 * CurlTransfer::RunOnThread with the same idle limit, HeadLimits.
 */
#include "http/DownloadProbe.h"

#include <chrono>
#include <cstdint>

#include "http/DownloadRequest.h"
#include "http/DownloadSavePath.h"
#include "http/HeaderLines.h"
#include "http/RequestUrl.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"

namespace pixora {
namespace {

// The name lookup copies Content-Location into a buffer of this many bytes,
// its terminating NUL included; a longer value is not taken.
constexpr size_t kNameBufferBytes = 255;

// A request for the answer's head only.
CurlEasy NewHeadRequest(const RequestUrl& url, std::chrono::seconds time_out) {
  CurlEasy easy = CurlTransfer::NewEasy();
  // A null handle is handed back as it is, so every caller tests it before use.
  if (!easy) return easy;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(time_out.count()));
  return easy;
}

TransferLimits HeadLimits(std::chrono::seconds time_out) {
  TransferLimits limits;
  // Only the idle limit is set; every other field of the transfer limits keeps its default.
  limits.idle_timeout = time_out;
  return limits;
}

// Stands in for the system's tick count: milliseconds of a monotonic clock,
// wrapping at 32 bits.
std::uint32_t TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the millisecond count modulo 2^32, so 4294967296 ms gives 0 and 4294967306 ms
  // gives 10.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace

std::optional<long long> DownloadProbe::Size(std::string_view url, std::chrono::seconds time_out) {
  const std::optional<RequestUrl> prepared = RequestUrl::Prepare(url);
  if (!prepared) return std::nullopt;
  CurlEasy easy = NewHeadRequest(*prepared, time_out);
  if (!easy) return std::nullopt;
  curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
  CurlHeaderList headers;
  for (std::string_view line : DownloadRequest::kHeaderLines) {
    if (!headers.Append(line)) return std::nullopt;
  }
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
  const TransferOutcome outcome = CurlTransfer::RunOnThread(easy.get(), HeadLimits(time_out));
  // An unfinished transfer gives nullopt, which callers can tell apart from a known size of 0.
  if (!outcome.Complete()) return std::nullopt;
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length < 0) {
    // libcurl reports -1 when the answer announces no length; that case and a failed query both
    // give 0.
    return 0;
  }
  return static_cast<long long>(length);
}

std::string DownloadProbe::FileName(std::string_view url, std::chrono::seconds time_out) {
  std::string source(url);
  if (const std::optional<RequestUrl> prepared = RequestUrl::Prepare(url)) {
    if (CurlEasy easy = NewHeadRequest(*prepared, time_out)) {
      // The tick count makes the agent text differ from one call to the next.
      const std::string agent = "我的下载" + std::to_string(TickCount());
      curl_easy_setopt(easy.get(), CURLOPT_USERAGENT, agent.c_str());
      const TransferOutcome outcome = CurlTransfer::RunOnThread(easy.get(), HeadLimits(time_out));
      // The header is read only when the transfer reached the answer headers; otherwise the name
      // comes from the address.
      if (outcome.stage == TransferStage::AnswerHeaders) {
        const std::optional<std::string> location =
            ResponseHeader(outcome.headers, "Content-Location");
        // A value of up to 254 bytes fits the buffer together with its NUL; a 255-byte value or an
        // empty one leaves the address as the source.
        if (location && !location->empty() && location->size() < kNameBufferBytes)
          source = *location;
      }
    }
  }
  // Whichever text was chosen, the file name is taken out of it in the same way.
  return DownloadSavePath::FileNameIn(source);
}

}  // namespace pixora
