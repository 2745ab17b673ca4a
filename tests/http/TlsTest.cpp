// Certificates: the two request engines ignore certificate errors, simple
// and segmented downloads verify them.

#include <gtest/gtest.h>

#include "http/HttpFetch.h"
#include "http/HttpObjectFetch.h"
#include "http/SegmentedDownloader.h"
#include "http/SimpleDownload.h"
#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/http_HttplibServer.h"

namespace pixora {
namespace {

class SelfSignedServerTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secret page", "text/plain");
    });
    // One request per connection: a TLS connection left in a client's cache
    // would otherwise hold the server's shutdown for its keep-alive time.
    server_.server().set_keep_alive_max_count(1);
    ASSERT_TRUE(server_.Start());
  }

  test::SelfSignedCertificate certificate_;
  test::HttplibServer server_{certificate_};
};

TEST_F(SelfSignedServerTest, RequestEnginesIgnoreCertificateErrors) {
  HttpRequestOptions fetch;
  fetch.url = server_.Url("/page");
  const HttpResult result = HttpFetch(fetch);
  EXPECT_EQ(result.status, "200 OK");
  EXPECT_EQ(result.text, "secret page");

  ObjectRequestOptions object;
  object.url = server_.Url("/page");
  EXPECT_EQ(HttpObjectFetch(object).body, "secret page");
}

TEST_F(SelfSignedServerTest, SimpleDownloadVerifiesTheCertificate) {
  EXPECT_EQ(SimpleDownload(server_.Url("/page")), "");
}

TEST_F(SelfSignedServerTest, SegmentedDownloadVerifiesTheCertificate) {
  TempFolder folder;
  std::string path = folder.path() + "/page.txt";
  bool called = false;
  SegmentedDownloader downloader;
  EXPECT_EQ(downloader.StartDownload(server_.Url("/page"), path, 2,
                                     [&called](int, int, long long, long long) { called = true; }),
            -1);
  EXPECT_FALSE(FileSystem::Exists(path));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace pixora
