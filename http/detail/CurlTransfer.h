#pragma once
// Runs one configured libcurl transfer on the calling thread: collects the
// final response's header block and body, caps the body, and gives up at once
// when the current task is asked to stop. Private to http/.

#include <chrono>
#include <cstddef>
#include <string>

#include "http/detail/CurlHandles.h"

namespace pixora {

// How far the exchange with the final server got.
enum class TransferStage { NotSent, AwaitingAnswer, AnswerHeaders };
enum class TransferEnd { Complete, Failed, Stopped, BodyCut };
enum class ShareUse { ProcessShare, OwnCaches };

struct TransferLimits {
  // A longer body is cut there and the transfer fails (TransferEnd::BodyCut).
  std::size_t max_body = std::size_t{256} << 20;
  // Once the request is under way, the transfer fails with
  // CURLE_OPERATION_TIMEDOUT when no byte moves for this long; 0: no limit.
  // (The connect phase is limited by CURLOPT_CONNECTTIMEOUT instead.)
  std::chrono::milliseconds idle_timeout{0};
};

struct [[nodiscard]] TransferOutcome {
  TransferEnd end = TransferEnd::Failed;
  TransferStage stage = TransferStage::NotSent;
  CURLcode code = CURLE_OK;
  long status_code = 0;
  // Redirects followed on the way to the final answer.
  long redirects = 0;
  // The final response's header block: status line first, CR LF after every
  // line, an empty line last (only complete once stage is AnswerHeaders).
  std::string headers;
  // The final response's body, or the part read before a failure.
  std::string body;

  bool Complete() const { return end == TransferEnd::Complete; }
};

class CurlTransfer {
 public:
  // A new easy handle with what every request of the program shares: http and
  // https only (also for redirects), no proxy from the environment, no content
  // decoding, the path sent as written.
  [[nodiscard]] static CurlEasy NewEasy(ShareUse share = ShareUse::ProcessShare);
  // Re-applies those settings after curl_easy_reset.
  static void ApplyBaseOptions(CURL* easy, ShareUse share);

  // Runs `easy` on the calling thread's multi handle, whose connection cache
  // lets later calls on this thread reuse the connection.
  static TransferOutcome RunOnThread(CURL* easy, const TransferLimits& limits = {});
  // Runs `easy` on the given multi handle.
  static TransferOutcome Run(CURL* easy, CURLM* multi, const TransferLimits& limits = {});
};

}  // namespace pixora
