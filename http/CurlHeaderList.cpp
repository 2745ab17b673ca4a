/*
 * Owns a curl_slist: a failed append leaves the old list in place, and the destructor frees the
 * whole list.
 */
#include "http/CurlHeaderList.h"

namespace pixora {

CurlHeaderList::~CurlHeaderList() {
  curl_slist_free_all(list_);
}

bool CurlHeaderList::Append(std::string_view line) {
  std::string copy(line);
  curl_slist* grown = curl_slist_append(list_, copy.c_str());
  if (!grown) return false;
  list_ = grown;
  return true;
}

}  // namespace pixora
