#pragma once
// The process-wide libcurl share: DNS results and TLS sessions, locked for use
// from several threads. Connections are deliberately not shared here: libcurl
// does not support one connection cache used by concurrent threads, so each
// thread keeps its own (see CurlTransfer). Private to http/.

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace pixora {

class CurlShare {
 public:
  // Also makes sure libcurl is initialised. Lives until the process ends.
  static CURLSH* Get();

  ~CurlShare();
  CurlShare(const CurlShare&) = delete;
  CurlShare& operator=(const CurlShare&) = delete;

 private:
  CurlShare();
  static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* handle, curl_lock_data data, void* self);

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace pixora
