/*
 * Runs scripted HTTP requests on one libcurl easy handle and one multi handle, both kept in State
 * for the object's whole life, so connections and cookies carry over between requests. Open resets
 * the per-request settings and the response; timeouts and proxy stay as they were. The setters
 * only fill State. Send writes every libcurl option from State, builds the header lists, runs the
 * transfer on the multi handle, and on completion moves body, header block and status into State
 * for the accessors. No member but Lock touches the mutex, so callers that share the object must
 * hold that lock around their calls.
 */
#include "http/HttpRequestObject.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "http/RequestUrl.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"
#include "http/detail/RequestMethod.h"
#include "text/TextMarkers.h"

namespace pixora {

// Everything the object owns lives here behind one pointer, so the header needs no libcurl types.
struct HttpRequestObject::State {
  std::mutex mutex;
  CurlEasy easy;
  CurlMulti multi;

  // Libcurl gets no resolve limit of its own: Send adds this to the connect timeout, and only when
  // connect_ms is above 0.
  int resolve_ms = 0;
  int connect_ms = 60000;
  int send_ms = 30000;
  int receive_ms = 30000;
  std::string proxy;

  std::string verb = "GET";
  std::optional<RequestUrl> url;
  RedirectPolicy redirects = RedirectPolicy::Follow;
  CertificateCheck certificates = CertificateCheck::Verify;
  std::string user;
  std::string password;
  // Only the value 1 changes anything: Send then gives the credentials to the proxy. Open leaves
  // it as it is, but has_credentials gates its use.
  int credential_flags = 0;
  bool has_credentials = false;
  std::vector<std::pair<std::string, std::string>> headers;

  std::string response_body;
  std::string response_headers;
  // Stays 0 until a Send completes.
  int status = 0;

  // Called by Open and at the start of every Send, so a failed Send leaves an empty response
  // behind.
  void ClearResponse() {
    response_body.clear();
    response_headers.clear();
    status = 0;
  }
};

HttpRequestObject::HttpRequestObject() : state_(std::make_unique<State>()) {
  state_->easy = CurlTransfer::NewEasy(ShareUse::OwnCaches);
  state_->multi.reset(curl_multi_init());
  // If either handle could not be made, the options are skipped here and Send returns false before
  // it touches anything.
  if (CURL* e = state_->easy.get()) {
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Lets Send keep two lists: CURLOPT_HTTPHEADER lines go only to the server and
    // CURLOPT_PROXYHEADER lines only to the proxy.
    curl_easy_setopt(e, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    // The object's own cookie store, kept from request to request.
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
  }
}

HttpRequestObject::~HttpRequestObject() {
  // The easy handle goes before the multi handle that holds its connections.
  state_->easy.reset();
  state_->multi.reset();
}

// The lock is returned already held and is released when the caller's copy goes out of scope.
std::unique_lock<std::mutex> HttpRequestObject::Lock() {
  return std::unique_lock<std::mutex>(state_->mutex);
}

void HttpRequestObject::SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) {
  // A negative value is stored as 0, the "no limit" value; SetTimeouts(-5, 1000, 0, 0) stores 0,
  // 1000, 0, 0.
  state_->resolve_ms = std::max(resolve_ms, 0);
  state_->connect_ms = std::max(connect_ms, 0);
  state_->send_ms = std::max(send_ms, 0);
  state_->receive_ms = std::max(receive_ms, 0);
}

void HttpRequestObject::SetProxy(std::string_view proxy) {
  state_->proxy = std::string(proxy);
}

void HttpRequestObject::Open(std::string_view verb, std::string_view url) {
  State& s = *state_;
  s.verb = std::string(verb);
  // An address Prepare refuses leaves url empty; Open reports nothing, and the next Send returns
  // false.
  s.url = RequestUrl::Prepare(url);
  s.redirects = RedirectPolicy::Follow;
  s.certificates = CertificateCheck::Verify;
  s.has_credentials = false;
  s.user.clear();
  s.password.clear();
  s.headers.clear();
  s.ClearResponse();
}

void HttpRequestObject::SetRedirectPolicy(RedirectPolicy policy) {
  state_->redirects = policy;
}

void HttpRequestObject::SetCertificateCheck(CertificateCheck check) {
  state_->certificates = check;
}

void HttpRequestObject::SetCredentials(std::string_view user, std::string_view password,
                                       int flags) {
  state_->user = std::string(user);
  state_->password = std::string(password);
  state_->credential_flags = flags;
  state_->has_credentials = true;
}

bool HttpRequestObject::SetRequestHeader(std::string_view name, std::string_view value) {
  auto breaks = [](std::string_view text) { return text.find_first_of("\r\n") != text.npos; };
  if (name.empty() || breaks(name) || breaks(value) || name.find(':') != name.npos) return false;
  // A case-insensitive match replaces the value in place, keeping the first spelling and position
  // of the name: "accept" then "Accept" sends "accept" with the second value.
  for (auto& [existing, old_value] : state_->headers) {
    if (SameText(existing, name, CaseRule::Insensitive)) {
      old_value = std::string(value);
      return true;
    }
  }
  state_->headers.emplace_back(std::string(name), std::string(value));
  return true;
}

bool HttpRequestObject::Send(std::string_view body_view) {
  State& s = *state_;
  s.ClearResponse();
  // An address that did not prepare fails here before any libcurl option is written.
  if (!s.url || !s.easy || !s.multi) return false;
  CURL* e = s.easy.get();
  // Every per-request setting is written afresh on each send instead of a
  // curl_easy_reset, which in this libcurl leaks the cookie-file list; the
  // handle keeps its connections and its cookie store either way.
  curl_easy_setopt(e, CURLOPT_URL, s.url->url.c_str());
  // Example: resolve 5000 and connect 10000 give 15000 ms; connect 0 passes 0 and drops resolve_ms
  // too.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   s.connect_ms > 0 ? static_cast<long>(s.resolve_ms + s.connect_ms) : 0L);
  // The method and body options are returned to a plain GET here; ApplyRequestMethod sets the real
  // ones further down.
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
  // The empty string stops libcurl from using any proxy, the environment's included, until a
  // configured proxy replaces it below.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  // Clears the credentials and the Cookie value a previous Send may have left on the handle.
  for (CURLoption option : {CURLOPT_USERNAME, CURLOPT_PASSWORD, CURLOPT_PROXYUSERNAME,
                            CURLOPT_PROXYPASSWORD, CURLOPT_COOKIE}) {
    curl_easy_setopt(e, option, nullptr);
  }
  // These defaults are written before the conditional overrides below, so a setting from an
  // earlier request never lingers.
  curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

  TransferLimits limits;
  // The larger of the two limits becomes the idle limit, and only when both are above 0: send
  // 30000 with receive 10000 gives 30000 ms. Otherwise limits keeps its defaults.
  if (s.send_ms > 0 && s.receive_ms > 0) {
    limits.idle_timeout = std::chrono::milliseconds(std::max(s.send_ms, s.receive_ms));
  }
  if (!s.proxy.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXY, ProxyUrl(s.proxy).c_str());
  }
  const bool own_proxy_authorization =
      std::any_of(s.headers.begin(), s.headers.end(), [](const auto& header) {
        return SameText(header.first, "Proxy-Authorization", CaseRule::Insensitive);
      });
  // Any flag value other than 1 means the credentials are for the server.
  const bool for_proxy = s.credential_flags == 1;
  // A Proxy-Authorization header set by the caller is the one the proxy gets;
  // libcurl would add a second one from the credentials.
  if (s.has_credentials && !(for_proxy && own_proxy_authorization)) {
    curl_easy_setopt(e, for_proxy ? CURLOPT_PROXYUSERNAME : CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(e, for_proxy ? CURLOPT_PROXYPASSWORD : CURLOPT_PASSWORD, s.password.c_str());
  }
  if (s.certificates == CertificateCheck::IgnoreErrors) {
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.redirects == RedirectPolicy::Follow ? 1L : 0L);

  CurlHeaderList headers;
  CurlHeaderList proxy_headers;
  // A header name with nothing after the colon makes libcurl drop that header, so libcurl never
  // sends its own Proxy-Connection line to the proxy.
  bool ok = proxy_headers.Append("Proxy-Connection:");
  for (const auto& [name, value] : s.headers) {
    if (SameText(name, "Cookie", CaseRule::Insensitive)) {
      // One Cookie line: libcurl puts the stored cookies and this value together.
      curl_easy_setopt(e, CURLOPT_COOKIE, value.c_str());
      continue;
    }
    const std::string line = name + ": " + value;
    // Through a tunnel the origin server must not see the proxy's credentials.
    if (SameText(name, "Proxy-Authorization", CaseRule::Insensitive) && !s.proxy.empty() &&
        s.url->secure) {
      ok &= proxy_headers.Append(line);
    } else {
      ok &= headers.AppendHeader(line);
    }
  }
  // A failed append or suppression ends the send before either list is given to the handle.
  if (!ok || !headers.SuppressLibraryHeaders()) return false;
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxy_headers.get());

  // The body is held in this local string until the transfer below has finished.
  const std::string body(body_view);
  ApplyRequestMethod(e, s.verb, body);

  TransferOutcome outcome = CurlTransfer::Run(e, s.multi.get(), limits);
  // The lists and the body die with this call: libcurl must not keep pointers to them.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(e, CURLOPT_PROXYHEADER, nullptr);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, nullptr);
  // On an incomplete transfer the response stays as cleared at the top, empty with status 0.
  if (!outcome.Complete()) return false;
  s.response_body = std::move(outcome.body);
  s.response_headers = std::move(outcome.headers);
  s.status = static_cast<int>(outcome.status_code);
  return true;
}

const std::string& HttpRequestObject::ResponseBody() const {
  return state_->response_body;
}

std::string HttpRequestObject::GetAllResponseHeaders() const {
  const std::string& block = state_->response_headers;
  // Only the first line, the status line, is cut: "HTTP/1.1 200 OK\r\nA: b\r\n\r\n" gives "A:
  // b\r\n\r\n". A block with no CR LF gives an empty string.
  const size_t first_line_end = block.find("\r\n");
  if (first_line_end == std::string::npos) return {};
  return block.substr(first_line_end + 2);
}

int HttpRequestObject::Status() const {
  return state_->status;
}

}  // namespace pixora
