#include "services/Announcements.h"

#include <chrono>
#include <random>

#include "http/HttpFetch.h"
#include "http/JsonDocumentLoad.h"
#include "http/SimpleDownload.h"
#include "services/StartupControls.h"
#include "text/CodePage.h"
#include "text/JsonDocument.h"

namespace pixora {
namespace {

using namespace startup_controls;

constexpr int kAdverts = 17;

}  // namespace

Announcements::Announcements(const ServiceContext& context) : context_(context) {}

int Announcements::DrawAdvertNumber() {
  // Two draws within the same tick still differ: the counter moves the seed.
  static std::atomic<unsigned long long> draws{0};
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::seed_seq seed{ticks, ticks >> 32, draws.fetch_add(1)};
  std::mt19937 generator(seed);
  return std::uniform_int_distribution<int>(1, kAdverts)(generator);
}

void Announcements::AnnouncementTask() {
  const std::string& base = context_.endpoints.update_mirror1;
  JsonDocument document;
  LoadJsonDocument(document, base + "gonggao.json");
  WindowModel& window = context_.startup_window;
  window.Set(kStatusBar, {PropertyId::PartText, kAnnouncementPart}, document.TextAt("all"));
  const std::string link = document.TextAt("ad1url");
  const std::string picture =
      SimpleDownload(base + "tool/ad" + std::to_string(DrawAdvertNumber()) + ".gif");
  window.SetText(kAdvertBox, PropertyId::Picture, picture);
  window.SetText(kAdvertBox, PropertyId::Tag, link);
}

void Announcements::FetchDailyQuote() {
  HttpRequestOptions request;
  request.url = context_.endpoints.hitokoto + "?encode=text";
  const std::string quote = CodePage::Utf8ToGbk(HttpFetch(request).text);
  context_.startup_window.Set(kStatusBar, {PropertyId::PartText, kAnnouncementPart}, " " + quote);
}

void Announcements::OnAdvertPressed() {
  const std::string tag = context_.startup_window.GetText(kAdvertBox, PropertyId::Tag);
  if (tag.empty()) return;
  if (tag.starts_with("http")) {
    // Nothing is shown when no browser can be started.
    (void)context_.shell.OpenAddress(tag);
    return;
  }
  context_.dialogs.Information(tag, "信息：");
}

}  // namespace pixora
