#pragma once
// A loopback server of one generated file that answers Range requests with
// 206 and Content-Range, and that can be told to misbehave in the ways a
// segmented download must survive. HEAD answers carry the headers only.

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/http_RawServer.h"

namespace pixora::test {

// Byte `position` of the served file: never 0, so that a byte left unwritten
// shows, and different from the bytes 1 MiB or 4 KiB away, so that a byte
// written at the wrong place shows.
char RangeFileByte(long long position);
std::string RangeFileBytes(long long first, long long count);

enum class RangeFault {
  None,
  NoLength,        // no Content-Length on any answer
  WholeFile,       // a Range request gets 200 and the whole file
  DropMidSegment,  // the answer for the second segment breaks off halfway
  WrongStart,      // Content-Range and body start 4096 bytes after the byte asked for
  LongAnswer,      // 206 from the right byte, but on to the end of the file
  ShortAnswer,     // 206 from the right byte, but only half the range
  StallAfterChunk  // 206 with the first 20480 bytes of the range, then silence
};

struct RangeRedirect {
  std::string path;        // answered with 302 ...
  std::string location;    // ... to this path
  std::string head_lines;  // extra header lines of the 302, CR LF each
};

struct RangeFileOptions {
  long long size = 0;
  RangeFault fault = RangeFault::None;
  std::string head_lines;  // extra header lines of every file answer, CR LF each
  std::vector<RangeRedirect> redirects = {};
};

class RangeFileServer {
 public:
  explicit RangeFileServer(RangeFileOptions options);

  std::string Url(std::string_view path = "/file.bin") const { return server_.Url(path); }
  std::vector<RawRequest> Requests() const { return server_.Requests(); }
  // The GET requests, in the order they arrived.
  std::vector<RawRequest> Gets() const;
  // The Range header lines of the GET requests exactly as sent, sorted.
  std::vector<std::string> RangeLines() const;

 private:
  RawReply Answer(const RawRequest& request) const;

  RangeFileOptions options_;
  RawHttpServer server_;  // last: its threads use the options
};

}  // namespace pixora::test
