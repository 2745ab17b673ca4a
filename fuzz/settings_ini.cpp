// The ini reader on an arbitrary file text, asked for a section and key taken
// from the input and for ones the program reads.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(32);
  const std::string key = in.ConsumeRandomLengthString(32);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string value = pixora::SettingsFile::ReadFromText(text, section, key, "fallback");
  // A value is read through a fixed buffer, its NUL included.
  if (value.size() >= pixora::SettingsFile::kReadBufferSize) std::abort();
  (void)pixora::SettingsFile::ReadFromText(text, "endpoints", "wallpaper");
  (void)pixora::SettingsFile::ReadFromText(text, "", "");
  return 0;
}
