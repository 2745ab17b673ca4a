/*
 * Turns an address in GBK into an escaped ASCII URL that libcurl takes. Text with any non-ASCII
 * byte is first converted to UTF-8, then every byte at or below space or from 0x7f up is
 * percent-encoded. Libcurl's URL parser then checks the result for an http or https scheme and a
 * non-empty host.
 */
#include "http/RequestUrl.h"

#include <algorithm>

#include "http/detail/CurlHandles.h"
#include "text/CodePage.h"

namespace pixora {
namespace {

bool NeedsEscape(unsigned char c) {
  return c <= 0x20 || c >= 0x7f;
}

std::string Escape(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (unsigned char c : utf8) {
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return std::nullopt;
  // CurlText owns the libcurl-allocated text and frees it on return, after the copy below is made.
  CurlText owned(raw);
  return std::string(raw);
}

}  // namespace

std::optional<RequestUrl> RequestUrl::Prepare(std::string_view gbk_url) {
  bool ascii = std::all_of(gbk_url.begin(), gbk_url.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // An embedded NUL would cut the address short at c_str, so such input is refused outright.
  if (gbk_url.find('\0') != std::string_view::npos) return std::nullopt;
  std::string escaped = Escape(ascii ? std::string(gbk_url) : CodePage::GbkToUtf8(gbk_url));

  CurlUrl parsed(curl_url());
  if (!parsed) return std::nullopt;
  if (curl_url_set(parsed.get(), CURLUPART_URL, escaped.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  auto scheme = Part(parsed.get(), CURLUPART_SCHEME);
  auto host = Part(parsed.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  if (*scheme != "http" && *scheme != "https") return std::nullopt;
  return RequestUrl{std::move(escaped), *scheme == "https"};
}

std::string ProxyUrl(std::string_view proxy) {
  if (proxy.find("://") != std::string_view::npos) return std::string(proxy);
  return "http://" + std::string(proxy);
}

}  // namespace pixora
