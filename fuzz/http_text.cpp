// The header and cookie texts of the request engines, and URL encoding, on
// arbitrary bytes: UrlEncode in both modes, MergeCookies of two cookie texts,
// NormalizeHeaderNames of a header block.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "http/Cookies.h"
#include "http/HttpFetch.h"
#include "http/UrlEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string old_cookies = in.ConsumeRandomLengthString(256);
  const std::string text = in.ConsumeRemainingBytesAsString();

  for (const bool keep_marks : {false, true})
    for (const bool as_utf8 : {false, true}) {
      const std::string encoded =
          pixora::UrlEncode(text, {.keep_marks = keep_marks, .as_utf8 = as_utf8});
      // An encoded text is plain ASCII: nothing of the input leaks through raw.
      for (const char c : encoded)
        if (static_cast<unsigned char>(c) >= 0x80) std::abort();
    }
  (void)pixora::MergeCookies(old_cookies, text);
  (void)pixora::MergeCookies(text, old_cookies);
  (void)pixora::NormalizeHeaderNames(text);
  return 0;
}
