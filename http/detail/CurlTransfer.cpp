/*
 * Runs one libcurl easy handle to its end on a multi handle, driving it with curl_multi_perform
 * and curl_multi_poll on the calling thread. The callbacks share one Collector on Run's stack.
 * Through it they fill the outcome's headers and body, cap the body at max_body, note when a byte
 * last moved, and count requests and final header blocks, so that Run can tell how far the final
 * exchange got. Every callback and every loop turn checks for a stop request and aborts the
 * transfer once one is seen. RunOnThread keeps one multi handle per thread, so later calls can
 * reuse its connections.
 */
#include "http/detail/CurlTransfer.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "http/detail/CurlShare.h"
#include "task/CurrentTask.h"

namespace pixora {
namespace {

// How long one wait for socket activity may last before the stop request and
// the window thread's events are looked at again.
constexpr int kPollMilliseconds = 100;
// Upper bound on the body reserved in advance (16 MiB), so an announced Content-Length cannot
// force a huge allocation before any data has arrived.
constexpr std::size_t kMaxReserve = std::size_t{16} << 20;

using SteadyClock = std::chrono::steady_clock;

// The state the callbacks update through their user pointer. It lives on Run's stack for one
// transfer.
struct Collector {
  CURL* easy = nullptr;
  TransferOutcome* out = nullptr;
  std::size_t max_body = 0;
  bool in_header_block = false;
  long completed_blocks = 0;  // final (non-1xx) header blocks seen
  // Each redirect hop counts as a request. Comparing this with the redirect count shows whether
  // the final request went out.
  long requests_started = 0;
  bool body_cut = false;
  bool stopped = false;
  // Set when the first request goes out; every byte moved moves it on.
  std::optional<SteadyClock::time_point> last_activity;
  curl_off_t uploaded = 0;

  void Active() { last_activity = SteadyClock::now(); }
};

// Latches the stop: once a stop request has been seen, stopped stays true for the rest of the
// transfer.
bool StopNow(Collector& c) {
  if (CurrentTask::StopRequested()) c.stopped = true;
  return c.stopped;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& c = *static_cast<Collector*>(user);
  const size_t length = size * count;
  // Returning anything other than length makes libcurl abort the transfer.
  if (StopNow(c)) return 0;
  c.Active();
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim 1xx answer) replaces
    // whatever the earlier one brought.
    c.out->headers.clear();
    c.out->body.clear();
    c.in_header_block = true;
  }
  if (!c.in_header_block) return length;  // trailers of a chunked body
  c.out->headers.append(line).append("\r\n");
  // An empty line closes a header block. Only a non-1xx block counts as final, and only a final
  // block may reserve space for the body. For example, an announced 40 MiB with the default 256
  // MiB cap reserves 16 MiB.
  if (line.empty()) {
    c.in_header_block = false;
    long code = 0;
    curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 100 || code >= 200) {
      ++c.completed_blocks;
      curl_off_t announced = -1;
      curl_easy_getinfo(c.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced > 0) {
        c.out->body.reserve(
            std::min({static_cast<std::size_t>(announced), c.max_body, kMaxReserve}));
      }
    }
  }
  return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& c = *static_cast<Collector*>(user);
  const size_t length = size * count;
  if (StopNow(c)) return CURL_WRITEFUNC_ERROR;
  c.Active();
  std::string& body = c.out->body;
  // Keeps exactly max_body bytes. With max_body at 100, 90 bytes held and 20 arriving, 10 bytes
  // are appended and the transfer ends as BodyCut.
  if (body.size() + length > c.max_body) {
    body.append(data, c.max_body - body.size());
    c.body_cut = true;
    return CURL_WRITEFUNC_ERROR;
  }
  body.append(data, length);
  return length;
}

// Runs before each request is sent, redirect hops included. Starting the idle clock here means
// idle_timeout only counts once a request is under way.
int OnRequestStart(void* user, char*, char*, int, int) {
  auto& c = *static_cast<Collector*>(user);
  ++c.requests_started;
  c.Active();
  return StopNow(c) ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& c = *static_cast<Collector*>(user);
  // Progress calls also arrive while nothing moves, so only a change in the uploaded count counts
  // as activity.
  if (uploaded != c.uploaded) {
    c.uploaded = uploaded;
    c.Active();
  }
  // A nonzero return aborts the transfer.
  return StopNow(c) ? 1 : 0;
}

// The calling thread's multi handle. A nested call (window events handled
// while a transfer waits) gets a multi handle of its own.
struct ThreadMulti {
  CurlMulti multi;
  // True while a Run on this thread's multi handle is in progress.
  bool busy = false;
};

}  // namespace

CurlEasy CurlTransfer::NewEasy(ShareUse share) {
  CurlShare::Get();  // initialises libcurl once
  CurlEasy easy(curl_easy_init());
  if (easy) ApplyBaseOptions(easy.get(), share);
  return easy;
}

void CurlTransfer::ApplyBaseOptions(CURL* easy, ShareUse share) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  if (share == ShareUse::ProcessShare) curl_easy_setopt(easy, CURLOPT_SHARE, CurlShare::Get());
}

TransferOutcome CurlTransfer::RunOnThread(CURL* easy, const TransferLimits& limits) {
  thread_local ThreadMulti thread_multi;
  // A nested call must not join the outer loop's multi handle. It runs on a temporary multi handle
  // that is freed on return, so its connections are not kept.
  if (thread_multi.busy) {
    CurlMulti own(curl_multi_init());
    return Run(easy, own.get(), limits);
  }
  if (!thread_multi.multi) {
    thread_multi.multi.reset(curl_multi_init());
    // Caps the connection cache that later calls on this thread can reuse at 8 connections.
    if (thread_multi.multi) curl_multi_setopt(thread_multi.multi.get(), CURLMOPT_MAXCONNECTS, 8L);
  }
  thread_multi.busy = true;
  TransferOutcome outcome = Run(easy, thread_multi.multi.get(), limits);
  thread_multi.busy = false;
  return outcome;
}

TransferOutcome CurlTransfer::Run(CURL* easy, CURLM* multi, const TransferLimits& limits) {
  TransferOutcome out;
  // The code left in place when Run gives up before libcurl reports a result.
  out.code = CURLE_FAILED_INIT;
  if (!easy || !multi) return out;

  Collector c;
  c.easy = easy;
  c.out = &out;
  c.max_body = limits.max_body;
  // The callbacks are set again on every run, because the Collector they point to is a new local
  // each time.
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &c);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &c);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnRequestStart);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &c);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &c);

  // A false ProcessPending is taken as a stop, and the transfer ends as Stopped before it is added
  // to the multi handle.
  if (!CurrentTask::ProcessPending()) {
    out.end = TransferEnd::Stopped;
    out.code = CURLE_ABORTED_BY_CALLBACK;
    return out;
  }
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return out;

  bool done = false;
  bool idle_too_long = false;
  while (!done) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      // Only the message for this easy handle ends the loop, and its result becomes out.code.
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        out.code = message->data.result;
        done = true;
      }
    }
    if (done) break;
    if (!CurrentTask::ProcessPending()) c.stopped = true;
    if (c.stopped) break;
    // The idle limit only starts once last_activity has been set, so the time spent connecting is
    // not counted here.
    if (limits.idle_timeout.count() > 0 && c.last_activity &&
        SteadyClock::now() - *c.last_activity >= limits.idle_timeout) {
      idle_too_long = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  // The handle is removed on every path out of the loop, so it can be run again after Run returns.
  curl_multi_remove_handle(multi, easy);

  long redirects = 0;
  curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
  out.redirects = redirects;
  // Each redirect uses up one final header block and one request, so a count above the redirect
  // count means the final server was asked or answered. With two redirects and three completed
  // blocks, for example, the stage is AnswerHeaders and the last status code is read.
  if (c.completed_blocks > redirects) {
    out.stage = TransferStage::AnswerHeaders;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status_code);
  } else if (c.requests_started > redirects) {
    out.stage = TransferStage::AwaitingAnswer;
  }

  // A stop takes precedence over an idle timeout, and a cut body ends as BodyCut whatever code
  // libcurl gave.
  if (c.stopped) {
    out.end = TransferEnd::Stopped;
    // If libcurl had already finished, the code it reported is kept.
    if (!done) out.code = CURLE_ABORTED_BY_CALLBACK;
  } else if (idle_too_long) {
    out.end = TransferEnd::Failed;
    out.code = CURLE_OPERATION_TIMEDOUT;
  } else if (c.body_cut) {
    out.end = TransferEnd::BodyCut;
  } else if (done && out.code == CURLE_OK) {
    out.end = TransferEnd::Complete;
  } else {
    out.end = TransferEnd::Failed;
  }
  return out;
}

}  // namespace pixora
