/*
 * Gives each libcurl handle type a unique_ptr alias whose deleter calls the matching libcurl
 * cleanup function, so an easy, multi or URL handle is released when its owner goes out of scope.
 */
#pragma once
// Owning wrappers for libcurl's C handles. Private to http/.

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace pixora {

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlUrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
// For strings that libcurl allocates, which are freed with curl_free and not with delete.
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

}  // namespace pixora
