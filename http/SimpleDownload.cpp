#include "http/SimpleDownload.h"

#include <optional>

#include "http/RequestUrl.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"

namespace pixora {
namespace {

// A silent server must not hold a collection up for longer than this.
constexpr long kTimeoutSeconds = 30;

}  // namespace

std::string SimpleDownload(std::string_view address) {
  if (address.empty()) return {};
  const std::optional<RequestUrl> url = RequestUrl::Prepare(address);
  if (!url) return {};
  CurlEasy easy = CurlTransfer::NewEasy();
  if (!easy) return {};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url->url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  // Pictures run to hundreds of KB: fewer, larger reads.
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);

  CurlHeaderList headers;
  if (!headers.Append("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)") ||
      !headers.Append("Accept: */*")) {
    return {};
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

  TransferLimits limits;
  limits.idle_timeout = std::chrono::seconds(kTimeoutSeconds);
  TransferOutcome outcome = CurlTransfer::RunOnThread(e, limits);
  if (!outcome.Complete()) return {};
  return std::move(outcome.body);
}

}  // namespace pixora
