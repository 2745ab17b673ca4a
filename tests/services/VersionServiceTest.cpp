/*
 * Drives VersionService against the rig's local HTTP server, where each of three update mirrors
 * lives under its own /mN/ path and may serve a version index and a test.txt probe file. Each test
 * sets the mirror endpoints first, then runs the whole task or a single step. It reads the results
 * back from the startup window's status bar parts, the chosen update base, the rig's log, the
 * dialogs shown and the number of callback calls.
 */
#include "services/VersionService.h"

#include <gtest/gtest.h>

#include "services/StartupControls.h"
#include "tests/support/services_TestRig.h"

namespace pixora {
namespace {

using namespace startup_controls;

// Reads one status bar part's text; std::get throws std::bad_variant_access if the property holds
// no string, so a wrong type fails the test instead of comparing.
std::string Part(const WindowModel& window, int part) {
  return std::get<std::string>(window.Get(kStatusBar, {PropertyId::PartText, part}));
}

class VersionServiceTest : public ::testing::Test {
 protected:
  // Mirror n (1..3) lives under /mN/ of the rig's server unless set down.
  void SetMirrors(const std::string& m1, const std::string& m2, const std::string& m3) {
    rig_.endpoints.update_mirror1 = m1;
    rig_.endpoints.update_mirror2 = m2;
    rig_.endpoints.update_mirror3 = m3;
  }
  std::string Mirror(int n) { return rig_.server.Url("/m" + std::to_string(n) + "/"); }
  // Publishes only the version key; tests that need update notes or a file name overwrite the same
  // path with a fuller index afterwards.
  void PublishVersion(int mirror, const std::string& version) {
    rig_.server.Put("/m" + std::to_string(mirror) + "/pixora/index.json",
                    "{\"版本\": \"" + version + "\"}");
  }

  // Declared first because update_ and service_ are built from its context, and members are
  // initialised in declaration order.
  test::ServicesRig rig_;
  SelfUpdate update_{rig_.context};
  VersionService service_{rig_.context, update_, [this] { ++quotes_; }};
  // Initialised after service_, so the callback must not run while service_ is being constructed,
  // or this default would reset the count.
  int quotes_ = 0;
};

// Mirror 1 publishes 3.8, the running version shown in the log, so the task stops there: no probe
// status, no update base, no dialog, and the callback still runs once.
TEST_F(VersionServiceTest, TheRunningVersionOnTheDefaultMirrorEndsTheCheck) {
  SetMirrors(Mirror(1), Mirror(2), Mirror(3));
  PublishVersion(1, "3.8");
  PublishVersion(2, "3.9");  // never asked: the default mirror decides
  rig_.server.Put("/m1/test.txt", "ok");
  service_.VersionServiceTask();
  EXPECT_EQ(Part(rig_.startup, kVersionPart), "版本v3.8");
  EXPECT_EQ(Part(rig_.startup, kServerPart), "");
  EXPECT_EQ(service_.update_base(), "");
  EXPECT_EQ(rig_.LogMessages(),
            (std::vector<std::string>{"显示版本号3.8", "版本检查结果1是最新版：1"}));
  EXPECT_TRUE(rig_.dialogs.shown().empty());
  EXPECT_EQ(quotes_, 1);
}

// Only the exact string 3.8 counts as current: 3.80, an older one, a newer one and an empty one
// all give 0, and so does an unreachable default mirror.
TEST_F(VersionServiceTest, CheckVersionWantsTheSameBytes) {
  SetMirrors(Mirror(1), Mirror(2), Mirror(3));
  const std::pair<const char*, const char*> cases[] = {
      {"3.8", "1"}, {"3.80", "0"}, {"3.7", "0"}, {"3.9", "0"}, {"", "0"}};
  for (const auto& [published, result] : cases) {
    PublishVersion(1, published);
    EXPECT_EQ(service_.CheckVersion(), result) << published;
  }
  SetMirrors(test::DownMirror(), Mirror(2), Mirror(3));
  EXPECT_EQ(service_.CheckVersion(), "0");
}

TEST_F(VersionServiceTest, TheProbeTakesTheFirstMirrorAnsweringExactlyOk) {
  const std::string down = test::DownMirror();
  rig_.server.Put("/m1/test.txt", "ok");
  rig_.server.Put("/m2/test.txt", "ok\n");
  rig_.server.Put("/m3/test.txt", std::string("ok\0junk", 7));
  struct Case {
    std::string m1, m2, m3;
    std::string base;
    std::string status;
  };
  // Mirrors are tried in order 1, 2, 3. Mirror 3's body, ok followed by a NUL and more bytes,
  // still counts, while ok followed by a newline does not. The status text follows the mirror's
  // position, not its URL: in the third row mirror 3 points at /m1/ yet shows mirror 3's text. If
  // no mirror answers, the base falls to mirror 3 even though it is down.
  const Case cases[] = {
      {Mirror(1), Mirror(2), Mirror(3), Mirror(1), "华北多线服务器正常"},
      {down, Mirror(2), Mirror(3), Mirror(3), "上海服务器正常"},  // "ok\n" is no answer
      {down, Mirror(4), Mirror(1), Mirror(1), "上海服务器正常"},  // 404 is no answer
      {down, Mirror(2), down, down, "服务器异常，尝试使用多线服务器连接"},
  };
  for (const Case& c : cases) {
    SetMirrors(c.m1, c.m2, c.m3);
    service_.ProbeServers();
    EXPECT_EQ(service_.update_base(), c.base);
    EXPECT_EQ(Part(rig_.startup, kServerPart), c.status);
  }
}

// Mirror 1 offers 3.9, newer than the running 3.8; the second Put replaces the index written by
// PublishVersion with one that carries notes and a file name. The dialog joins version and notes
// with CRLF, and the last log entry records the offer.
TEST_F(VersionServiceTest, ANewerVersionProbesAndOffersTheUpdate) {
  SetMirrors(Mirror(1), Mirror(2), Mirror(3));
  PublishVersion(1, "3.9");
  rig_.server.Put("/m1/test.txt", "ok");
  rig_.server.Put("/m1/pixora/index.json",
                  "{\"版本\": \"3.9\", \"更新说明\": \"修复\", \"文件名\": \"pixora-3.9\", "
                  "\"下载地址\": \"\"}");
  service_.VersionServiceTask();  // Cancel
  EXPECT_EQ(Part(rig_.startup, kServerPart), "华北多线服务器正常");
  ASSERT_EQ(rig_.dialogs.shown().size(), 1u);
  EXPECT_EQ(rig_.dialogs.shown()[0].first, "发现新版本：v3.9，更新内容：\r\n修复");
  EXPECT_EQ(rig_.LogMessages(),
            (std::vector<std::string>{"显示版本号3.8", "版本检查结果1是最新版：0",
                                      "启动升级程序检查", "升级文件获取到数据", "提醒用户升级"}));
  EXPECT_EQ(quotes_, 1);
}

// With every mirror down, the version check gives 0, the probe leaves mirror 3 as the base, and no
// offer follows, so the final offer log entry is absent.
TEST_F(VersionServiceTest, NoNetworkProbesInVainAndOffersNothing) {
  const std::string down = test::DownMirror();
  SetMirrors(down, down, down);
  service_.VersionServiceTask();
  EXPECT_EQ(Part(rig_.startup, kServerPart), "服务器异常，尝试使用多线服务器连接");
  EXPECT_EQ(service_.update_base(), down);
  EXPECT_TRUE(rig_.dialogs.shown().empty());
  EXPECT_EQ(rig_.LogMessages(),
            (std::vector<std::string>{"显示版本号3.8", "版本检查结果1是最新版：0",
                                      "启动升级程序检查", "升级文件获取到数据"}));
}

// Only a folder that starts with an upper-case C shows the advice label; the label is hidden again
// before each run, so an earlier run cannot leave it visible.
TEST_F(VersionServiceTest, OnlyAnUpperCaseCDriveFolderGetsTheAdvice) {
  SetMirrors(Mirror(1), Mirror(2), Mirror(3));
  PublishVersion(1, "3.8");
  for (const char* dir : {"C:/tools", "c:/tools", "/opt/pixora"}) {
    rig_.startup.SetBool(kUpdateLabel, PropertyId::Visible, false);
    rig_.context.program_dir = dir;
    service_.VersionServiceTask();
    EXPECT_EQ(rig_.startup.GetBool(kUpdateLabel, PropertyId::Visible), dir[0] == 'C') << dir;
  }
  EXPECT_EQ(rig_.startup.GetText(kUpdateLabel, PropertyId::Caption),
            "建议不要把软件放在C盘或者桌面，可以避免80%的软件异常");
}

}  // namespace
}  // namespace pixora
