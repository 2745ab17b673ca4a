#include "http/detail/CurlShare.h"

namespace pixora {

CurlShare::CurlShare() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share_ = curl_share_init();
  if (!share_) return;
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlShare::Lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlShare::~CurlShare() {
  if (share_) curl_share_cleanup(share_);
}

CURLSH* CurlShare::Get() {
  // Never destroyed: worker threads may still be inside a transfer while the
  // process ends, and the lock callbacks must outlive every user.
  static CurlShare* instance = new CurlShare;
  return instance->share_;
}

void CurlShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  auto* share = static_cast<CurlShare*>(self);
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) share->locks_[data].lock();
}

void CurlShare::Unlock(CURL*, curl_lock_data data, void* self) {
  auto* share = static_cast<CurlShare*>(self);
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) share->locks_[data].unlock();
}

}  // namespace pixora
