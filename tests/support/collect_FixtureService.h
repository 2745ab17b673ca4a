#pragma once
// A loopback server that answers like the three picture services the
// collections talk to, plus the picture addresses they return. Every request
// is logged; a hook sees each one before it is answered.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "settings/Endpoints.h"

namespace pixora::testing {

// A real JPEG (8x8, JFIF) padded with comment segments to exactly `size`
// bytes (at least 640); `shade` tells pictures apart.
std::string CollectJpeg(size_t size, unsigned char shade = 0x40);

struct AlbumRecord {
  std::string id;     // ASCII
  std::string title;  // GBK
  std::string tag;    // GBK
};

class CollectFixtureService {
 public:
  CollectFixtureService();
  ~CollectFixtureService();
  CollectFixtureService(const CollectFixtureService&) = delete;
  CollectFixtureService& operator=(const CollectFixtureService&) = delete;

  // "http://127.0.0.1:<port>"
  const std::string& base() const { return base_; }
  // Every service pointed at this server.
  Endpoints endpoints() const;

  // Served with status 200 at the (GBK) path, sent percent-encoded UTF-8; any
  // other path answers 404 with an HTML page.
  void AddPicture(const std::string& path, std::string bytes);
  // The first wallpaper service finds one match per path for `word` (GBK).
  void SetWallpaperMatches(const std::string& word, std::vector<std::string> picture_paths);
  // The second wallpaper service lists these paths for `word` (GBK), its
  // addresses written as plain UTF-8.
  void SetSecondSourceList(const std::string& word, std::vector<std::string> picture_paths);
  // The album list page of `channel` (the query, e.g. "ch=beauty&t1=599") at `sn`.
  void SetAlbumListPage(const std::string& channel, long long sn, std::vector<AlbumRecord> records);
  void SetAlbum(const std::string& channel, const std::string& id,
                std::vector<std::string> picture_paths);

  // Raw request targets (path and query as sent), in arrival order.
  std::vector<std::string> Requests() const;
  // Called with each target before it is answered, on the server's thread.
  void OnRequest(std::function<void(const std::string& target)> hook);

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::string base_;
};

}  // namespace pixora::testing
