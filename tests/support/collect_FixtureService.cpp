#include "tests/support/collect_FixtureService.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <thread>

#include "text/CodePage.h"

namespace pixora::testing {
namespace {

constexpr char kBaseJpeg[] =
    "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00\xFF\xDB\x00"
    "\x43\x00\x10\x0B\x0C\x0E\x0C\x0A\x10\x0E\x0D\x0E\x12\x11\x10\x13\x18\x28\x1A\x18\x16\x16\x18"
    "\x31\x23\x25\x1D\x28\x3A\x33\x3D\x3C\x39\x33\x38\x37\x40\x48\x5C\x4E\x40\x44\x57\x45\x37\x38"
    "\x50\x6D\x51\x57\x5F\x62\x67\x68\x67\x3E\x4D\x71\x79\x70\x64\x78\x5C\x65\x67\x63\xFF\xDB\x00"
    "\x43\x01\x11\x12\x12\x18\x15\x18\x2F\x1A\x1A\x2F\x63\x42\x38\x42\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\xFF\xC0"
    "\x00\x11\x08\x00\x08\x00\x08\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xC4\x00\x1F\x00\x00"
    "\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07"
    "\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x10\x00\x02\x01\x03\x03\x02\x04\x03\x05\x05\x04\x04\x00\x00"
    "\x01\x7D\x01\x02\x03\x00\x04\x11\x05\x12\x21\x31\x41\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81"
    "\x91\xA1\x08\x23\x42\xB1\xC1\x15\x52\xD1\xF0\x24\x33\x62\x72\x82\x09\x0A\x16\x17\x18\x19\x1A"
    "\x25\x26\x27\x28\x29\x2A\x34\x35\x36\x37\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54"
    "\x55\x56\x57\x58\x59\x5A\x63\x64\x65\x66\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x83"
    "\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6\xA7\xA8"
    "\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xD2\xD3\xD4"
    "\xD5\xD6\xD7\xD8\xD9\xDA\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xF1\xF2\xF3\xF4\xF5\xF6\xF7"
    "\xF8\xF9\xFA\xFF\xC4\x00\x1F\x01\x00\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00"
    "\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x11\x00\x02\x01\x02\x04"
    "\x04\x03\x04\x07\x05\x04\x04\x00\x01\x02\x77\x00\x01\x02\x03\x11\x04\x05\x21\x31\x06\x12\x41"
    "\x51\x07\x61\x71\x13\x22\x32\x81\x08\x14\x42\x91\xA1\xB1\xC1\x09\x23\x33\x52\xF0\x15\x62\x72"
    "\xD1\x0A\x16\x24\x34\xE1\x25\xF1\x17\x18\x19\x1A\x26\x27\x28\x29\x2A\x35\x36\x37\x38\x39\x3A"
    "\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59\x5A\x63\x64\x65\x66\x67\x68\x69"
    "\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96"
    "\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2"
    "\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE2\xE3\xE4\xE5\xE6\xE7"
    "\xE8\xE9\xEA\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11"
    "\x00\x3F\x00\xAD\x45\x14\x57\x98\x7B\xC7\xFF\xD9";

// SOI and the JFIF APP0 segment; comment segments go right after them.
constexpr size_t kHeadLength = 20;
constexpr size_t kCommentOverhead = 4;
constexpr size_t kMaxCommentPayload = 65533;

const char* kNotFoundPage = "<html><body><h1>404 Not Found</h1></body></html>";

std::string JsonEscapeGbk(const std::string& gbk) {
  std::string out;
  for (char16_t c : CodePage::GbkToUtf16(gbk)) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'/') {
      out += "\\/";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

// Plain UTF-8 with only quotes and backslashes escaped, as the second
// wallpaper service writes its addresses.
std::string JsonUtf8(const std::string& gbk) {
  std::string out;
  for (char c : CodePage::GbkToUtf8(gbk)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Undoes %HH escapes only; a "%" without two hex digits stays.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Between(const std::string& text, const std::string& left, const std::string& right) {
  size_t start = text.find(left);
  if (start == std::string::npos) return {};
  start += left.size();
  size_t end = right.empty() ? std::string::npos : text.find(right, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string CollectJpeg(size_t size, unsigned char shade) {
  const std::string base(kBaseJpeg, sizeof kBaseJpeg - 1);
  std::string out = base.substr(0, kHeadLength);
  size_t padding = size > base.size() + kCommentOverhead ? size - base.size() : 0;
  while (padding > 0) {
    size_t payload = padding - kCommentOverhead;
    if (payload > kMaxCommentPayload) {
      payload = kMaxCommentPayload;
      // Leave enough for one more whole segment.
      if (padding - payload - kCommentOverhead < kCommentOverhead) payload -= kCommentOverhead;
    }
    const size_t length = payload + 2;
    out += "\xFF\xFE";
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out.append(payload, static_cast<char>(shade));
    padding -= payload + kCommentOverhead;
  }
  out += base.substr(kHeadLength);
  return out;
}

struct CollectFixtureService::State {
  std::mutex mutex;
  std::map<std::string, std::string> pictures;
  std::map<std::string, std::vector<std::string>> wallpaper;
  std::map<std::string, std::vector<std::string>> second_source;
  std::map<std::pair<std::string, long long>, std::vector<AlbumRecord>> list_pages;
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> albums;
  std::vector<std::string> requests;
  std::function<void(const std::string&)> hook;
  std::string base;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listen_ended{false};

  void Answer(const httplib::Request& request, httplib::Response& response);
  std::string WallpaperAnswer(const httplib::Request& request);
  std::string SecondSourceAnswer(const std::string& target);
  std::string ListPageAnswer(const httplib::Request& request, const std::string& target);
  std::string AlbumAnswer(const std::string& target);
};

void CollectFixtureService::State::Answer(const httplib::Request& request,
                                          httplib::Response& response) {
  const std::string& target = request.target;
  std::function<void(const std::string&)> on_request;
  {
    std::lock_guard lock(mutex);
    requests.push_back(target);
    on_request = hook;
  }
  if (on_request) on_request(target);

  std::lock_guard lock(mutex);
  if (request.path == "/index.php") {
    response.set_content(WallpaperAnswer(request), "application/json; charset=utf-8");
  } else if (request.path.starts_with("/intf/search")) {
    response.set_content(SecondSourceAnswer(target), "application/json; charset=utf-8");
  } else if (request.path == "/zj") {
    response.set_content(ListPageAnswer(request, target), "application/json; charset=utf-8");
  } else if (request.path == "/zvj") {
    response.set_content(AlbumAnswer(target), "application/json; charset=utf-8");
  } else if (auto it = pictures.find(CodePage::Utf8ToGbk(request.path)); it != pictures.end()) {
    response.set_content(it->second, "image/jpeg");
  } else {
    response.status = 404;
    response.set_content(kNotFoundPage, "text/html");
  }
}

std::string CollectFixtureService::State::WallpaperAnswer(const httplib::Request& request) {
  const std::string word = CodePage::Utf8ToGbk(request.get_param_value("kw"));
  const long long start = std::atoll(request.get_param_value("start").c_str());
  auto it = wallpaper.find(word);
  const size_t total = it == wallpaper.end() ? 0 : it->second.size();
  std::string answer = R"({"errno":"0","errmsg":"ok","consume":"3","total":")" +
                       std::to_string(total) + R"(","data":[)";
  if (start >= 0 && static_cast<size_t>(start) < total)
    answer += R"({"id":")" + std::to_string(1000 + start) + R"(","class_id":"6","url":")" +
              JsonEscapeGbk(base + it->second[start]) + R"(","tag":")" + JsonEscapeGbk(word) +
              R"("})";
  return answer + "]}";
}

std::string CollectFixtureService::State::SecondSourceAnswer(const std::string& target) {
  // The word follows "content=%" raw or percent-encoded.
  std::string word = PercentDecode(Between(target, "content=", "&pageno="));
  if (word.starts_with('%')) word.erase(0, 1);
  auto it = second_source.find(word);
  // A client may send the word's UTF-8 form instead of its GBK bytes.
  if (it == second_source.end()) it = second_source.find(CodePage::Utf8ToGbk(word));
  std::string list;
  if (it != second_source.end())
    for (size_t k = 0; k < it->second.size(); ++k) {
      if (k) list += ",";
      list += R"({"id":)" + std::to_string(k + 1) + R"(,"tag":")" + CodePage::GbkToUtf8(word) +
              R"(","url":")" + JsonUtf8(base + it->second[k]) + R"("})";
    }
  return R"({"code":0,"msg":"ok","data":{"total":)" +
         std::to_string(it == second_source.end() ? 0 : it->second.size()) + R"(,"list":[)" + list +
         "]}}";
}

std::string CollectFixtureService::State::ListPageAnswer(const httplib::Request& request,
                                                         const std::string& target) {
  const std::string channel = Between(target, "/zj?", "&sn=");
  const long long sn = std::atoll(request.get_param_value("sn").c_str());
  auto it = list_pages.find({channel, sn});
  std::string list;
  size_t count = 0;
  if (it != list_pages.end()) {
    count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
      const AlbumRecord& r = it->second[i];
      if (i) list += ",";
      list += R"({"id":")" + r.id + R"(","group_title":")" + JsonEscapeGbk(r.title) +
              R"(","tag":")" + JsonEscapeGbk(r.tag) + R"(","cover_imgurl":")" +
              JsonEscapeGbk(base + "/cover/" + r.id + ".jpg") + R"(","total_count":"3"})";
    }
  }
  return R"({"end":)" + std::string(count ? "false" : "true") + R"(,"count":)" +
         std::to_string(count) + R"(,"lastid":)" + std::to_string(sn + count) + R"(,"list":[)" +
         list + "]}";
}

std::string CollectFixtureService::State::AlbumAnswer(const std::string& target) {
  const std::string channel = Between(target, "/zvj?", "&id=");
  const std::string id = Between(target, "&id=", "");
  auto it = albums.find({channel, id});
  std::string list;
  if (it != albums.end())
    for (size_t n = 0; n < it->second.size(); ++n) {
      if (n) list += ",";
      list += R"({"pic_id":")" + std::to_string(n + 1) + R"(","downurl":")" +
              JsonEscapeGbk(base + it->second[n]) + R"(","imgwidth":"800","imgheight":"600"})";
    }
  return R"({"errno":0,"data":{"id":")" + id + R"(","list":[)" + list + "]}}";
}

CollectFixtureService::CollectFixtureService() : state_(std::make_shared<State>()) {
  State* state = state_.get();
  state->server.Get(".*", [state](const httplib::Request& request, httplib::Response& response) {
    state->Answer(request, response);
  });
  // Listening starts here, so requests queue up even before the accept loop runs.
  const int port = state->server.bind_to_any_port("127.0.0.1");
  base_ = "http://127.0.0.1:" + std::to_string(port);
  state->base = base_;
  state->thread = std::thread([state] {
    state->server.listen_after_bind();
    state->listen_ended = true;
  });
  // stop() only takes effect once the accept loop runs; a test that never
  // asks anything would otherwise leave the loop running at the end.
  while (!state->server.is_running() && !state->listen_ended) std::this_thread::yield();
}

CollectFixtureService::~CollectFixtureService() {
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

Endpoints CollectFixtureService::endpoints() const {
  Endpoints e;
  e.wallpaper = base_;
  e.wallpaper2 = base_;
  e.image_search = base_;
  return e;
}

void CollectFixtureService::AddPicture(const std::string& path, std::string bytes) {
  std::lock_guard lock(state_->mutex);
  state_->pictures[path] = std::move(bytes);
}

void CollectFixtureService::SetWallpaperMatches(const std::string& word,
                                                std::vector<std::string> picture_paths) {
  std::lock_guard lock(state_->mutex);
  state_->wallpaper[word] = std::move(picture_paths);
}

void CollectFixtureService::SetSecondSourceList(const std::string& word,
                                                std::vector<std::string> picture_paths) {
  std::lock_guard lock(state_->mutex);
  state_->second_source[word] = std::move(picture_paths);
}

void CollectFixtureService::SetAlbumListPage(const std::string& channel, long long sn,
                                             std::vector<AlbumRecord> records) {
  std::lock_guard lock(state_->mutex);
  state_->list_pages[{channel, sn}] = std::move(records);
}

void CollectFixtureService::SetAlbum(const std::string& channel, const std::string& id,
                                     std::vector<std::string> picture_paths) {
  std::lock_guard lock(state_->mutex);
  state_->albums[{channel, id}] = std::move(picture_paths);
}

std::vector<std::string> CollectFixtureService::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

void CollectFixtureService::OnRequest(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(state_->mutex);
  state_->hook = std::move(hook);
}

}  // namespace pixora::testing
