#include "http/Download.h"

#include <optional>
#include <utility>

#include "http/RequestUrl.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"

namespace pixora {
namespace {

DownloadOutcome OutcomeOf(const TransferOutcome& transfer) {
  switch (transfer.end) {
    case TransferEnd::Complete:
      // libcurl takes an HTTP/1.0 answer that breaks off inside its headers
      // for a whole answer without a body.
      return transfer.stage == TransferStage::AnswerHeaders ? DownloadOutcome::Ok
                                                            : DownloadOutcome::CutShort;
    case TransferEnd::Stopped:
      return DownloadOutcome::Stopped;
    case TransferEnd::BodyCut:
      return DownloadOutcome::TooLarge;
    case TransferEnd::Failed:
      break;
  }
  if (transfer.code == CURLE_OPERATION_TIMEDOUT) return DownloadOutcome::TimedOut;
  // Before the request went out, no server (or no TLS peer) was there to talk to.
  if (transfer.stage == TransferStage::NotSent) return DownloadOutcome::NoConnection;
  return DownloadOutcome::CutShort;
}

}  // namespace

DownloadResult Download(std::string_view address, const DownloadLimits& limits) {
  DownloadResult result;
  if (address.empty()) return result;
  const std::optional<RequestUrl> url = RequestUrl::Prepare(address);
  if (!url) return result;
  CurlEasy easy = CurlTransfer::NewEasy();
  if (!easy) return result;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url->url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  // Pictures run to hundreds of KB: fewer, larger reads.
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.time_out.count()));

  CurlHeaderList headers;
  if (!headers.Append("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)") ||
      !headers.Append("Accept: */*")) {
    return result;
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

  TransferLimits transfer_limits;
  transfer_limits.idle_timeout = limits.time_out;
  transfer_limits.max_body = limits.max_bytes;
  TransferOutcome transfer = CurlTransfer::RunOnThread(e, transfer_limits);
  result.outcome = OutcomeOf(transfer);
  result.byte_count = transfer.body.size();
  if (result.ok()) result.bytes = std::move(transfer.body);
  return result;
}

}  // namespace pixora
