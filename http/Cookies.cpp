/*
 * Merges two cookie texts of "; "-separated items: both are trimmed, the new items are kept as
 * they come, an old item is appended only when its name is not yet taken, items ending in
 * "=deleted" are dropped, and exact duplicate items are removed last. The name used for matching
 * is the trimmed text before the first "=".
 */
#include "http/Cookies.h"

#include <unordered_set>
#include <vector>

#include "text/TextMarkers.h"

namespace pixora {
namespace {

constexpr std::string_view kSeparator = "; ";
constexpr std::string_view kDeleted = "=deleted";

// Trimmed, and a bare final ";" completed to "; " so that it splits like one.
std::string PrepareCookieText(std::string_view text) {
  std::string out = TrimSpaces(text);
  if (!out.empty() && out.back() == ';') out += ' ';
  return out;
}

bool IsDeleted(std::string_view item) {
  // The length test comes first so that substr is never asked for more than the item holds.
  return item.size() >= kDeleted.size() && item.substr(item.size() - kDeleted.size()) == kDeleted;
}

}  // namespace

std::string CookieName(std::string_view item) {
  const size_t equals = FindText(item, "=");
  // An item without "=" is its own name, trimmed.
  return TrimSpaces(equals == std::string_view::npos ? item : item.substr(0, equals));
}

std::string MergeCookies(std::string_view old_cookies, std::string_view new_cookies) {
  const std::string old_text = PrepareCookieText(old_cookies);
  const std::string new_text = PrepareCookieText(new_cookies);
  std::vector<std::string_view> items = SplitText(new_text, kSeparator);
  std::unordered_set<std::string> names;
  // New items are all kept, even two with one name; only old items are filtered against this set.
  // For example, new "a=2" and old "a=1; b=3" give "a=2; b=3".
  for (std::string_view item : items) names.insert(CookieName(item));
  // The server's cookies win; of the caller's, only the first of each name stays.
  for (std::string_view item : SplitText(old_text, kSeparator)) {
    if (names.insert(CookieName(item)).second) items.push_back(item);
  }
  std::string merged;
  for (std::string_view item : items) {
    // Deleted items are skipped only after their names were recorded, so a new "x=deleted" also
    // keeps any old x out.
    if (IsDeleted(item)) continue;
    merged.append(item);
    merged.append(kSeparator);
  }
  // Drops the separator after the last item; an empty result stays empty.
  if (!merged.empty()) merged.resize(merged.size() - kSeparator.size());
  return RemoveDuplicateItems(merged, kSeparator);
}

std::string RemoveDuplicateItems(std::string_view text, std::string_view separator) {
  std::unordered_set<std::string_view> seen;
  std::string out;
  for (std::string_view piece : SplitText(text, separator)) {
    // Only identical pieces count as duplicates, and the first one stays.
    if (!seen.insert(piece).second) continue;
    out.append(piece);
    out.append(separator);
  }
  if (!out.empty()) out.resize(out.size() - separator.size());
  return out;
}

}  // namespace pixora
