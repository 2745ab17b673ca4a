// The engines on several threads at once and re-entered from the window
// thread's event handling.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "task/CurrentTask.h"
#include "task/GuiPump.h"
#include "http/HttpFetch.h"
#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using test::HttpAnswer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

// Four threads each make 25 calls, each to a path unique to its thread and call. The server echoes
// the request line, so a count of 100 shows no answer reached the wrong caller. At most four
// connections shows that each thread reused one connection instead of opening a new one per call.
TEST(HttpThreadsTest, ConcurrentCallersEachReuseTheirOwnConnection) {
  RawHttpServer server([](const RawRequest& request) {
    return RawReply{HttpAnswer("200 OK", "", request.RequestLine())};
  });
  constexpr int kThreads = 4;
  constexpr int kCalls = 25;
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        HttpRequestOptions options;
        const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
        options.url = server.Url(path);
        if (HttpFetch(options).text == "GET " + path + " HTTP/1.1") ++good;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good, kThreads * kCalls);
  EXPECT_LE(server.Connections(), kThreads);
}

// Handles "window events" by starting another request, as a click handler
// on the window thread might while a request of that thread is waiting.
class FetchingPump : public GuiPump {
 public:
  explicit FetchingPump(std::string url) : url_(std::move(url)) {}
  void ProcessPending() override {
    // nested_text_ is set to "" before the fetch starts. A ProcessPending call made while the
    // nested request is itself waiting therefore returns at once, so the pump starts exactly one
    // nested request.
    if (nested_text_.has_value()) return;
    nested_text_ = "";
    HttpRequestOptions options;
    options.url = url_;
    nested_text_ = HttpFetch(options).text;
  }
  // Returns at once instead of sleeping.
  void WaitFor(std::chrono::nanoseconds) override {}
  const std::optional<std::string>& nested_text() const { return nested_text_; }

 private:
  std::string url_;
  std::optional<std::string> nested_text_;
};

// Installs the pump on CurrentTask for this object's lifetime. The destructor clears it, so later
// tests on this thread see no pump, even when a test returns early.
class GuiPumpRegistration {
 public:
  explicit GuiPumpRegistration(GuiPump* pump) { CurrentTask::SetGuiPump(pump); }
  ~GuiPumpRegistration() { CurrentTask::SetGuiPump(nullptr); }
};

TEST(HttpThreadsTest, RequestStartedWhileAnotherWaitsOnTheWindowThread) {
  RawHttpServer server([](const RawRequest& request) {
    // substr(4, 6) of "GET /outer HTTP/1.1" is "/outer". Both paths are six characters long, so
    // each answer is exactly its own path.
    return RawReply{HttpAnswer("200 OK", "", request.RequestLine().substr(4, 6))};
  });
  FetchingPump pump(server.Url("/inner"));
  GuiPumpRegistration registration(&pump);
  HttpRequestOptions options;
  options.url = server.Url("/outer");
  EXPECT_EQ(HttpFetch(options).text, "/outer");
  // The pump ran during the outer fetch, and its nested request got its own answer rather than the
  // outer one's.
  EXPECT_EQ(pump.nested_text(), "/inner");
}

}  // namespace
}  // namespace pixora
