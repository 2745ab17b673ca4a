/*
 * Runs Download against scripted servers and checks, for each one, the outcome, the count of bytes
 * received, the bytes handed back, and that it ends in bounded time. A byte count can be nonzero
 * while the returned bytes are empty: in these expectations bytes are only handed over on an Ok
 * outcome, while the count records what arrived. Stopping is tested by opening a
 * CurrentTask::Scope that holds a StopState.
 */
#include "http/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "task/CurrentTask.h"
#include "tests/support/SameBytes.h"
#include "tests/support/StopAfterDeadline.h"
#include "tests/support/http_RangeFileServer.h"
#include "tests/support/http_RawServer.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;
using Clock = std::chrono::steady_clock;

// Outcomes are compared by name, so a failed expectation prints readable text; "?" covers any
// value outside the listed ones.
const char* Name(DownloadOutcome outcome) {
  switch (outcome) {
    case DownloadOutcome::Ok:
      return "ok";
    case DownloadOutcome::Stopped:
      return "stopped";
    case DownloadOutcome::CutShort:
      return "cut short";
    case DownloadOutcome::TooLarge:
      return "too large";
    case DownloadOutcome::NoConnection:
      return "no connection";
    case DownloadOutcome::TimedOut:
      return "timed out";
  }
  return "?";
}

TEST(DownloadTest, EachWayAnAnswerCanEnd) {
  struct Case {
    std::string name;
    RawReply reply;
    DownloadLimits limits;
    DownloadOutcome outcome;
    std::size_t byte_count;
    std::string bytes;
  };
  // A short time-out keeps the stalling cases fast, and the 10 s check below still catches a
  // download that ignores it.
  const DownloadLimits quick{.time_out = 300ms};
  const std::string picture(5000, 'p');
  // An HTTP error status still counts as Ok, with its page as the bytes; only a missing,
  // malformed, oversize or stalled answer fails. Past the limit, the count stops at max_bytes,
  // which is 1000 of the 5000 bytes sent.
  const Case cases[] = {
      {"whole",
       {HttpAnswer("200 OK", "", picture), RawReply::Then::Close},
       quick,
       DownloadOutcome::Ok,
       picture.size(),
       picture},
      {"error page is still an answer",
       {HttpAnswer("404 Not Found", "", "<html>no</html>"), RawReply::Then::Close},
       quick,
       DownloadOutcome::Ok,
       15,
       "<html>no</html>"},
      {"exactly the limit",
       {HttpAnswer("200 OK", "", picture), RawReply::Then::Close},
       {.time_out = 300ms, .max_bytes = picture.size()},
       DownloadOutcome::Ok,
       picture.size(),
       picture},
      {"body breaks off",
       {"HTTP/1.0 200 OK\r\nContent-Length: 30000\r\n\r\n" + std::string(100, 'x'),
        RawReply::Then::Close},
       quick,
       DownloadOutcome::CutShort,
       100,
       ""},
      {"closed without an answer",
       {"", RawReply::Then::Close},
       quick,
       DownloadOutcome::CutShort,
       0,
       ""},
      {"no HTTP answer",
       {"garbage\r\n\r\n", RawReply::Then::Close},
       quick,
       DownloadOutcome::CutShort,
       0,
       ""},
      {"headers break off",
       {"HTTP/1.0 200 OK\r\nContent-Le", RawReply::Then::Close},
       quick,
       DownloadOutcome::CutShort,
       0,
       ""},
      {"past the limit",
       {HttpAnswer("200 OK", "", picture), RawReply::Then::Close},
       {.time_out = 300ms, .max_bytes = 1000},
       DownloadOutcome::TooLarge,
       1000,
       ""},
      {"silent server", {"", RawReply::Then::Stall}, quick, DownloadOutcome::TimedOut, 0, ""},
      {"body stalls",
       {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n01234", RawReply::Then::Stall},
       quick,
       DownloadOutcome::TimedOut,
       5,
       ""},
  };
  for (const Case& c : cases) {
    // Each case gets its own server, so the request count below covers only this download and
    // shows that no retry was made.
    RawHttpServer server([&c](const RawRequest&) { return c.reply; });
    const auto start = Clock::now();
    const DownloadResult result = Download(server.Url("/1.jpg"), c.limits);
    EXPECT_LT(Clock::now() - start, 10s) << c.name;
    EXPECT_STREQ(Name(result.outcome), Name(c.outcome)) << c.name;
    EXPECT_EQ(result.ok(), c.outcome == DownloadOutcome::Ok) << c.name;
    EXPECT_EQ(result.byte_count, c.byte_count) << c.name;
    EXPECT_EQ(result.bytes, c.bytes) << c.name;
    EXPECT_EQ(server.Requests().size(), 1u) << c.name;
  }
}

// Whatever the server does, the download ends within its time-out and never
// hands over a body that did not arrive whole.
TEST(DownloadTest, FaultServers) {
  using test::RangeFault;
  struct Case {
    std::string name;
    test::RangeFileOptions server;
    DownloadLimits limits;
    DownloadOutcome outcome;
    std::size_t byte_count;
    std::string bytes;
  };
  const DownloadLimits quick{.time_out = 1s};
  const std::string& page = test::kFaultPage;
  // With the WrongStart fault, the expected body is the 10000 - 4096 = 5904 bytes starting at
  // offset 4096, and the outcome is still Ok.
  const std::string wrong_range_body = test::RangeFileBytes(4096, 10000 - 4096);
  // Headers of 1 MiB, a redirect loop, or a status line that is not HTTP all end as CutShort with
  // nothing counted.
  const Case cases[] = {
      {"dropped mid-body", test::PageFault(RangeFault::DropMidBody), quick,
       DownloadOutcome::CutShort, page.size() / 2, ""},
      {"never answers", test::PageFault(RangeFault::Silent), quick, DownloadOutcome::TimedOut, 0,
       ""},
      {"a byte a second",
       test::PageFault(RangeFault::ByteASecond),
       {.time_out = 2s},
       DownloadOutcome::Ok,
       page.size(),
       page},
      {"500 page", test::PageFault(RangeFault::ServerError), quick, DownloadOutcome::Ok,
       test::kFaultErrorPage.size(), test::kFaultErrorPage},
      {"404 page", test::PageFault(RangeFault::NotFound), quick, DownloadOutcome::Ok,
       test::kFaultErrorPage.size(), test::kFaultErrorPage},
      {"redirect loop", test::PageFault(RangeFault::RedirectLoop), quick, DownloadOutcome::CutShort,
       0, ""},
      {"status line not HTTP", test::PageFault(RangeFault::NotHttp), quick,
       DownloadOutcome::CutShort, 0, ""},
      {"1 MiB of headers", test::PageFault(RangeFault::HugeHeaders), quick,
       DownloadOutcome::CutShort, 0, ""},
      {"1 GiB body",
       test::GiantFile(test::FileBytes::Plain),
       {.time_out = 1s, .max_bytes = 1 << 20},
       DownloadOutcome::TooLarge,
       1 << 20,
       ""},
      {"206 with a wrong Content-Range",
       {.size = 10000, .fault = RangeFault::WrongStart},
       quick,
       DownloadOutcome::Ok,
       wrong_range_body.size(),
       wrong_range_body},
  };
  // In the 1 GiB case the count stops at max_bytes, 1 << 20 = 1048576 bytes, and no bytes are
  // handed back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RangeFileServer server(c.server);
    // Armed for five seconds past the case's own time-out; Fired() turning true marks a download
    // that outran it.
    const test::StopAfterDeadline hang_guard(c.limits.time_out + 5s);
    const DownloadResult result = Download(server.Url("/1.jpg"), c.limits);
    EXPECT_FALSE(hang_guard.Fired());
    EXPECT_STREQ(Name(result.outcome), Name(c.outcome));
    EXPECT_EQ(result.byte_count, c.byte_count);
    EXPECT_TRUE(test::SameBytes(result.bytes, c.bytes));
  }
}

TEST(DownloadTest, NoServerReached) {
  // A closed loopback port, an empty string, a non-HTTP scheme and text that is no address all
  // give no connection and zero bytes.
  const std::string addresses[] = {
      "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/1.jpg",
      "",
      "ftp://127.0.0.1/1.jpg",
      "not an address",
  };
  for (const std::string& address : addresses) {
    const DownloadResult result = Download(address);
    EXPECT_STREQ(Name(result.outcome), "no connection") << address;
    EXPECT_EQ(result.byte_count, 0u) << address;
  }
}

TEST(DownloadTest, StopOfTheTaskEndsItAtOnce) {
  struct Case {
    std::string name;
    std::string sent_before_stop;
  };
  const Case cases[] = {
      {"before the answer", ""},
      {"during the body", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\npart"},
  };
  for (const Case& c : cases) {
    auto stop = std::make_shared<StopState>();
    // The handler requests the stop as soon as the request arrives and then stalls, so only the
    // stop, not the time-out, can end the download.
    RawHttpServer server([&](const RawRequest&) {
      stop->RequestStop();
      return RawReply{c.sent_before_stop, RawReply::Then::Stall};
    });
    CurrentTask::Scope scope({.stop = stop});
    const auto start = Clock::now();
    const DownloadResult result = Download(server.Url("/1.jpg"));  // 30 s time-out
    // This bound is far below the default time-out noted above, which shows that the stop ended
    // the wait.
    EXPECT_LT(Clock::now() - start, 3s) << c.name;
    EXPECT_STREQ(Name(result.outcome), "stopped") << c.name;
    // The stop may overtake the first bytes of the body.
    EXPECT_LE(result.byte_count, 4u) << c.name;
    EXPECT_EQ(result.bytes, "") << c.name;
  }
  // A task that is already stopped does not even connect.
  RawHttpServer server(test::AnswerAlways("200 OK", "", "JPEG"));
  auto stop = std::make_shared<StopState>();
  stop->RequestStop();
  CurrentTask::Scope scope({.stop = stop});
  EXPECT_STREQ(Name(Download(server.Url("/1.jpg")).outcome), "stopped");
  // Zero connections shows that the stop is checked before connecting.
  EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
}  // namespace pixora
