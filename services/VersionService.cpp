/*
 * Runs the start-up version task: it shows the running version, compares it with the version that
 * the first mirror's index.json reports, and only when that is not confirmed probes the mirrors in
 * order. ProbeServers stores the first mirror that answers in update_base_, and that value is then
 * handed to UpdateCheck, so the probe has to come first. The task then shows a folder advice when
 * the program folder starts with 'C', and finally runs the daily quote callback.
 */
#include "services/VersionService.h"

#include <array>

#include "http/JsonDocumentLoad.h"
#include "http/SimpleDownload.h"
#include "services/StartupControls.h"
#include "text/JsonDocument.h"

namespace pixora {
namespace {

using namespace startup_controls;

// Reading through the member pointer picks up the address that Endpoints holds at call time.
struct Mirror {
  const std::string Endpoints::*base;
  const char* message;
};

// The first entry serves both as the version source and as the fallback base.
constexpr std::array<Mirror, 3> kMirrors = {{
    {&Endpoints::update_mirror1, "华北多线服务器正常"},
    {&Endpoints::update_mirror2, "广州服务器正常"},
    {&Endpoints::update_mirror3, "上海服务器正常"},
}};

}  // namespace

VersionService::VersionService(const ServiceContext& context, SelfUpdate& update,
                               std::function<void()> daily_quote)
    : context_(context), update_(update), daily_quote_(std::move(daily_quote)) {}

void VersionService::VersionServiceTask() {
  const std::string& version = context_.identity.version;
  context_.run_log.WriteRunLog("显示版本号" + version);
  context_.startup_window.Set(kStatusBar, {PropertyId::PartText, kVersionPart}, "版本v" + version);
  const std::string result = CheckVersion();
  context_.run_log.WriteRunLog("版本检查结果1是最新版：" + result);
  // "0" also covers a mirror that could not be reached, so that case leads to probing too.
  if (result == "0") {
    ProbeServers();
    update_.UpdateCheck(update_base_);
  }
  // Only an upper-case drive letter C was ever meant; a Linux folder starts
  // with "/" and never gets the advice.
  if (!context_.program_dir.empty() && context_.program_dir[0] == 'C') {
    context_.startup_window.SetBool(kUpdateLabel, PropertyId::Visible, true);
    context_.startup_window.SetText(kUpdateLabel, PropertyId::Caption,
                                    "建议不要把软件放在C盘或者桌面，可以避免80%的软件异常");
  }
  if (daily_quote_) daily_quote_();
}

std::string VersionService::CheckVersion() const {
  JsonDocument document;
  LoadJsonDocument(document, context_.endpoints.*kMirrors[0].base + context_.identity.software_id +
                                 "/index.json");
  return document.TextAt("版本") == context_.identity.version ? "1" : "0";
}

void VersionService::ProbeServers() {
  for (const Mirror& mirror : kMirrors) {
    const std::string& base = context_.endpoints.*mirror.base;
    const std::string answer = SimpleDownload(base + "test.txt");
    // The probe file is text: whatever follows a NUL byte does not count.
    if (answer.substr(0, answer.find('\0')) == "ok") {
      update_base_ = base;
      context_.startup_window.Set(kStatusBar, {PropertyId::PartText, kServerPart},
                                  std::string(mirror.message));
      return;
    }
  }
  // When no mirror answers, UpdateCheck still gets the first mirror as its base.
  update_base_ = context_.endpoints.*kMirrors[0].base;
  context_.startup_window.Set(kStatusBar, {PropertyId::PartText, kServerPart},
                              std::string("服务器异常，尝试使用多线服务器连接"));
}

}  // namespace pixora
