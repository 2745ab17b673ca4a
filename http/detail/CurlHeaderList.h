#pragma once
// A libcurl header list (curl_slist) that frees itself. Private to http/.

#include <curl/curl.h>

#include <string>
#include <string_view>
#include <vector>

namespace pixora {

class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  ~CurlHeaderList();
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  // Adds one line exactly as libcurl takes it ("Name:" keeps libcurl from
  // sending its own Name). False when out of memory.
  [[nodiscard]] bool Append(std::string_view line);
  // Adds a "Name: value" header line to be sent as it stands; a blank value
  // goes in as "Name;", since libcurl reads "Name:" as "do not send Name".
  [[nodiscard]] bool AppendHeader(std::string_view line);
  // Keeps libcurl from adding its own Accept, Expect, Content-Type and
  // Proxy-Connection lines where no header of that name was added.
  [[nodiscard]] bool SuppressLibraryHeaders();

  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
  std::vector<std::string> names_;  // of the lines added with AppendHeader
};

}  // namespace pixora
