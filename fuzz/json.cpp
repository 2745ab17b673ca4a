// JsonDocument: an arbitrary text parsed both ways (GBK text and answer
// body), then queried with the paths the program uses and with one taken
// from the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "text/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool as_body = in.ConsumeBool();
  const std::string path = in.ConsumeRandomLengthString(64);
  const std::string text = in.ConsumeRemainingBytesAsString();

  pixora::JsonDocument document;
  if (as_body)
    document.ParseBody(text);
  else
    document.Parse(text);
  const int count = document.MemberCount("//data.list");
  for (int k = 0; k <= count + 1 && k < 32; ++k)
    (void)document.TextAt("//data.list[" + std::to_string(k) + "].url");
  (void)document.MemberCount(path);
  (void)document.TextAt(path);
  (void)document.TextAt("all");
  // The version key of the update server, spelled in GBK bytes.
  (void)document.TextAt("\xB0\xE6\xB1\xBE");
  document.Clear();
  (void)document.TextAt(path);
  return 0;
}
