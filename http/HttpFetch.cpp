#include "http/HttpFetch.h"

#include <optional>
#include <vector>

#include "http/Cookies.h"
#include "http/HeaderLines.h"
#include "http/RequestUrl.h"
#include "http/detail/CurlHeaderList.h"
#include "http/detail/CurlTransfer.h"
#include "http/detail/RequestMethod.h"
#include "text/DecodeBytes.h"
#include "text/RegexObject.h"
#include "text/TextMarkers.h"

namespace pixora {
namespace {

constexpr std::string_view kUrlFailed = "701 解析URL地址失败!";
constexpr std::string_view kHeadersFailed = "710 设置协议头失败!";
constexpr std::string_view kSendFailed = "711 发送请求失败!";
constexpr std::string_view kNoAnswer = "712 服务器未响应!";
constexpr std::string_view kReadFailed = "713 读取数据失败!";

struct DefaultHeader {
  std::string_view search;
  std::string_view line;
  bool post_only;
};
constexpr DefaultHeader kDefaultHeaders[] = {
    {"User-Agent: ",
     "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n",
     false},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", false},
    {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n", false},
    {"Accept-Language: ", "Accept-Language: zh-cn\r\n", false},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded\r\n", true},
    {"Cache-Control: ", "Cache-Control: no-cache\r\n", false},
};

// The header text H that goes on the wire, before it is handed to libcurl.
std::string BuildHeaderText(const HttpRequestOptions& options) {
  std::string h;
  if (!options.extra_headers.empty()) h = options.extra_headers + "\r\n";
  if (options.complete_headers) {
    for (const DefaultHeader& header : kDefaultHeaders) {
      if (header.post_only && options.method != 1) continue;
      if (!ContainsText(h, header.search, CaseRule::Insensitive)) h += header.line;
    }
  }
  if (options.normalize_header_names) h = NormalizeHeaderNames(h);
  if (h.find("Connection") != std::string::npos && HeaderValue(h, "Connection") == "keep-alive") {
    h = ReplaceAll(h, "Connection: keep-alive\r\n", "");
  }
  if (!options.cookies.empty() && !ContainsText(h, "Cookie:", CaseRule::Insensitive)) {
    if (ContainsText(options.cookies, "Cookie:", CaseRule::Insensitive)) {
      h += "\r\n" + options.cookies + "\r\n";
    } else {
      h += "\r\nCookie: " + options.cookies + "\r\n";
    }
  }
  return h;
}

// Hands the lines of H (CR LF between them) to libcurl one by one. False for a
// line that is not a header line, or that holds a CR or LF of its own, which
// would go out as a header line the caller never wrote; the request is then
// not sent at all.
bool AddHeaderLines(std::string_view h, CurlHeaderList& list) {
  for (std::string_view line : SplitText(h, "\r\n")) {
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        line.find_first_of("\r\n") != std::string_view::npos) {
      return false;
    }
    if (!list.AppendHeader(line)) return false;
  }
  return true;
}

std::string_view StatusText(std::string_view headers) {
  if (headers.size() <= 9) return {};
  std::string_view rest = headers.substr(9);
  return rest.substr(0, rest.find("\r\n"));
}

// Proxy, credentials, certificates and redirects of one request.
void ApplyConnectionOptions(CURL* e, const HttpRequestOptions& options) {
  if (!options.proxy.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXY, ProxyUrl(options.proxy).c_str());
  }
  if (!options.user_name.empty() && !options.password.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(e, CURLOPT_USERNAME, options.user_name.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, options.password.c_str());
  }
  if (!options.proxy_user.empty() && !options.proxy_password.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, options.proxy_user.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, options.proxy_password.c_str());
  }
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
  // libcurl's cookie engine stays off: the cookies sent are exactly the
  // caller's line of H, and cookies pass between calls only through the
  // callers' cookie texts. (With the engine on, a redirect after a Set-Cookie
  // would carry a second Cookie line next to the caller's.)
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.forbid_redirects ? 0L : 1L);
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string CapitalizeParts(std::string_view name) {
  std::string out(name);
  bool part_start = true;
  for (char& c : out) {
    if (part_start) c = Upper(c);
    part_start = c == '-';
  }
  return out;
}

std::string TextUpToZero(std::string_view body) {
  return std::string(body.substr(0, body.find('\0')));
}

// A page whose meta tag declares another character set than GBK is decoded
// from that character set.
std::string DecodeDeclaredCharset(std::string text, std::string_view body) {
  RegexObject regex;
  if (!regex.Search("<meta.+?charset=[^\\w]?([-\\w]+)", std::string_view(text).substr(0, 1024))) {
    return text;
  }
  const std::string charset = regex.SubMatchText(1, 1);
  if (charset.empty() || charset == "gbk" || charset == "gb2312") return text;
  return DecodeBytes(body, charset);
}

}  // namespace

std::string NormalizeHeaderNames(std::string_view headers) {
  std::string out;
  for (std::string_view line : SplitText(headers, "\r\n")) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    out += CapitalizeParts(line.substr(0, colon));
    out += line.substr(colon);
    out += "\r\n";
  }
  if (!out.empty()) out.resize(out.size() - 2);
  return out;
}

std::string HeaderValue(std::string_view headers, std::string_view name) {
  for (std::string_view line : SplitText(headers, "\r\n")) {
    if (!line.starts_with(name)) continue;
    const size_t separator = line.rfind(": ");
    if (separator == std::string_view::npos) return {};
    return std::string(line.substr(separator + 2));
  }
  return {};
}

HttpResult HttpFetch(const HttpRequestOptions& options) {
  HttpResult result;
  const std::optional<RequestUrl> url = RequestUrl::Prepare(options.url);
  if (!url) {
    result.status = kUrlFailed;
    return result;
  }
  CurlEasy easy = CurlTransfer::NewEasy();
  if (!easy) {
    result.status = kSendFailed;
    return result;
  }
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url->url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

  const long seconds = options.timeout_seconds > 0 ? options.timeout_seconds : 30;
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, seconds);
  TransferLimits limits;
  limits.idle_timeout = std::chrono::seconds(seconds);

  ApplyConnectionOptions(e, options);

  const std::string h = BuildHeaderText(options);
  CurlHeaderList headers;
  if (!AddHeaderLines(h, headers)) {
    result.status = kHeadersFailed;
    return result;
  }
  // Nothing but H: keep libcurl from adding lines of its own.
  CurlHeaderList proxy_headers;
  if (!headers.SuppressLibraryHeaders() || !proxy_headers.Append("Proxy-Connection:")) {
    result.status = kHeadersFailed;
    return result;
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxy_headers.get());
  curl_easy_setopt(e, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);

  const std::string& body = options.body_bytes.empty() ? options.body_text : options.body_bytes;
  ApplyRequestMethod(e, RequestVerb(options.method), body);

  TransferOutcome outcome = CurlTransfer::RunOnThread(e, limits);
  // Following redirects is part of receiving the answer: a redirect target
  // that cannot be reached, and a redirect too many, mean no answer.
  const bool redirect_failed =
      outcome.code == CURLE_TOO_MANY_REDIRECTS ||
      (outcome.redirects > 0 && outcome.stage != TransferStage::AnswerHeaders);
  if (outcome.stage == TransferStage::NotSent && !redirect_failed) {
    result.status = kSendFailed;
    return result;
  }
  if (outcome.stage == TransferStage::AwaitingAnswer || redirect_failed) {
    result.status = kNoAnswer;
    return result;
  }

  result.headers = std::move(outcome.headers);
  // A body that broke off is reported as such, not under the status line: the
  // caller must not take a cut page for the whole one.
  result.status =
      outcome.Complete() ? std::string(StatusText(result.headers)) : std::string(kReadFailed);
  result.cookies = ResponseCookies(result.headers);
  result.location = ResponseLocation(result.headers);
  if (options.merge_cookies && !options.cookies.empty()) {
    result.cookies = MergeCookies(options.cookies, result.cookies);
  }
  result.body = std::move(outcome.body);
  if (outcome.Complete()) {
    result.text = DecodeDeclaredCharset(TextUpToZero(result.body), result.body);
  }
  return result;
}

}  // namespace pixora
