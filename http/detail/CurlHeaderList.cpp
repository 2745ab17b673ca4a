/*
 * Builds a curl_slist of request header lines and remembers the trimmed name of each header added
 * through AppendHeader. SuppressLibraryHeaders then adds an empty "Name:" line only for the names
 * the caller did not set, so it belongs after the caller's headers. The destructor frees the whole
 * list.
 */
#include "http/detail/CurlHeaderList.h"

#include <algorithm>

#include "text/TextMarkers.h"

namespace pixora {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

CurlHeaderList::~CurlHeaderList() {
  curl_slist_free_all(list_);
}

bool CurlHeaderList::Append(std::string_view line) {
  // curl_slist_append needs a NUL-terminated string, which a string_view does not promise.
  std::string copy(line);
  curl_slist* grown = curl_slist_append(list_, copy.c_str());
  // On failure list_ is left as it was, so the lines added before stay owned and are freed by the
  // destructor.
  if (!grown) return false;
  list_ = grown;
  return true;
}

bool CurlHeaderList::AppendHeader(std::string_view line) {
  const size_t colon = line.find(':');
  const std::string_view name = line.substr(0, colon);
  names_.emplace_back(TrimBlanks(name));
  // Both "X-Tag:  " and "X-Tag" with no colon go in as "X-Tag;".
  if (colon == std::string_view::npos || TrimBlanks(line.substr(colon + 1)).empty())
    return Append(std::string(name) + ";");
  return Append(line);
}

bool CurlHeaderList::SuppressLibraryHeaders() {
  bool ok = true;
  for (std::string_view name : {"Accept", "Expect", "Content-Type", "Proxy-Connection"}) {
    const bool present = std::any_of(names_.begin(), names_.end(), [&](const std::string& added) {
      return SameText(added, name, CaseRule::Insensitive);
    });
    // Once any append fails, ok stays false, but the remaining names are still tried.
    if (!present) ok &= Append(std::string(name) + ":");
  }
  return ok;
}

}  // namespace pixora
