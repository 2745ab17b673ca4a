#pragma once
// A libcurl header list (curl_slist) that frees itself.

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace pixora {

class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  ~CurlHeaderList();
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  // Adds one line as libcurl takes it ("Name: value", "Name;" for an empty
  // value, "Name:" to keep libcurl from sending its own). False when out of memory.
  bool Append(std::string_view line);
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

}  // namespace pixora
