/*
 * Runs one request on an HttpRequestObject, either the caller's reusable one or a new one, and
 * holds that object's lock from setup to the end of the exchange. The settings go onto the object
 * in a fixed order: time-outs, proxy, Open, redirect policy, certificate check, proxy credentials,
 * the Cookie header and then the built header lines. After a successful Send, the body, headers
 * and numeric status are copied out, and the response cookies are merged with the sent ones.
 */
#include "http/HttpObjectFetch.h"

#include <openssl/evp.h>

#include <vector>

#include "http/Cookies.h"
#include "http/HeaderLines.h"
#include "http/HttpFetch.h"
#include "http/HttpRequestObject.h"
#include "http/detail/RequestMethod.h"
#include "task/QuietFailure.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

std::string Base64(std::string_view bytes) {
  // EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, plus a closing zero: 5
  // bytes need 4*2+1 = 9, and the returned length leaves the zero out.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int length =
      EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), length > 0 ? length : 0);
}

std::string HeaderText(const ObjectRequestOptions& options) {
  std::string h = options.extra_headers;
  if (options.complete_headers) {
    // A default goes in only when its name is absent in any case; each one starts with CR LF, so
    // with no extra headers the text begins with an empty line, which later steps drop.
    auto add = [&h](std::string_view search, const std::string& text) {
      if (!ContainsText(h, search, CaseRule::Insensitive)) h += text;
    };
    add("Accept:", "\r\nAccept: */*");
    add("Referer:", "\r\nReferer: " + options.url);
    add("Accept-Language:", "\r\nAccept-Language: zh-cn");
    add("User-Agent:", "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    if (options.method == 1)
      add("Content-Type:", "\r\nContent-Type: application/x-www-form-urlencoded");
  }
  if (options.normalize_header_names) h = NormalizeHeaderNames(h);
  return h;
}

struct NameValue {
  std::string name;
  std::string value;
};

NameValue SplitHeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  // No colon gives an empty name, which the callers take as a line that is not a header.
  if (colon == std::string_view::npos) return {};
  return {TrimSpaces(line.substr(0, colon)), TrimSpaces(line.substr(colon + 1))};
}

// A header the object refuses (a line break in it) is left out of the
// request, as the scripting engine leaves it out, without failing the call.
void SetHeader(HttpRequestObject& object, std::string_view name, std::string_view value) {
  if (!object.SetRequestHeader(name, value))
    NoteQuietFailure("HttpObjectFetch", "a header with a line break was left out");
}

void SetHeaders(HttpRequestObject& object, std::string_view h) {
  if (h.find("\r\n") == std::string_view::npos) {
    // A single line is set as it is, keep-alive or not; no line, no header.
    NameValue header = SplitHeaderLine(h);
    if (!header.name.empty()) SetHeader(object, header.name, header.value);
    return;
  }
  for (std::string_view line : SplitText(h, "\r\n")) {
    if (line.empty()) continue;
    NameValue header = SplitHeaderLine(line);
    if (header.name.empty()) continue;  // not a header line
    // Only the exact pair "Connection: keep-alive" is dropped; other Connection values are set.
    if (header.name == "Connection" && header.value == "keep-alive") continue;
    SetHeader(object, header.name, header.value);
  }
}

}  // namespace

ObjectRequestResult HttpObjectFetch(const ObjectRequestOptions& options) {
  ObjectRequestResult result;
  // Any method outside 0 to 7 falls back to 0.
  const int method = options.method < 0 || options.method > 7 ? 0 : options.method;
  std::shared_ptr<HttpRequestObject> object =
      options.request_object ? options.request_object : std::make_shared<HttpRequestObject>();
  // Calls that share one request object run one at a time under this lock.
  std::unique_lock<std::mutex> lock = object->Lock();

  if (options.timeout_seconds != -1) {
    // Seconds become milliseconds for all four time-outs: 20 gives 20000, and 0 gives 15000.
    const int t = options.timeout_seconds < 1 ? 15000 : options.timeout_seconds * 1000;
    object->SetTimeouts(t, t, t, t);
  }
  if (!options.proxy.empty()) object->SetProxy(options.proxy);
  object->Open(RequestVerb(method), options.url);
  if (options.forbid_redirects) object->SetRedirectPolicy(RedirectPolicy::Forbid);
  object->SetCertificateCheck(CertificateCheck::IgnoreErrors);

  // Uses a copy with the clamped method, so HeaderText adds Content-Type only for method 1.
  ObjectRequestOptions effective = options;
  effective.method = method;
  const std::string h = HeaderText(effective);

  if (!options.proxy.empty() && !options.proxy_user.empty()) {
    object->SetCredentials(options.proxy_user, options.proxy_password, options.credential_flags);
    // With flag 1, the proxy credentials also go out directly as a Basic Proxy-Authorization
    // header.
    if (options.credential_flags == 1) {
      SetHeader(*object, "Proxy-Authorization",
                "Basic " + Base64(options.proxy_user + ":" + options.proxy_password));
    }
  }
  if (options.cookies) {
    std::string cookies = *options.cookies;
    // A "Cookie:" prefix given by the caller is removed in any case, because SetHeader supplies
    // the name; a present but empty text still sets an empty Cookie header.
    if (!cookies.empty() && ContainsText(cookies, "Cookie:", CaseRule::Insensitive)) {
      cookies = MultiReplace(cookies, {{"Cookie:", ""}}, {.rule = CaseRule::Insensitive});
    }
    SetHeader(*object, "Cookie", cookies);
  }
  SetHeaders(*object, h);

  // A failed exchange leaves status 0 and no body or headers: that is how
  // callers see it.
  if (object->Send(options.body_bytes.empty() ? options.body_text : options.body_bytes)) {
    result.body = object->ResponseBody();
    result.headers = object->GetAllResponseHeaders();
    result.status = object->Status();
  }
  // This also runs after a failed Send; the headers are then empty, so the response adds no
  // cookies.
  result.cookies = ResponseCookies(result.headers);
  if (options.merge_cookies && options.cookies) {
    result.cookies = MergeCookies(*options.cookies, result.cookies);
  }
  return result;
}

}  // namespace pixora
