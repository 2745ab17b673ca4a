#pragma once
// Ini file of the program's settings, read and written the way the Windows
// private-profile calls do: GBK text, section and key names compared without
// regard to ASCII case, a written key replaced in place with every other line
// kept, a value read through a fixed buffer. A write replaces the whole file
// atomically, so the file on disk is always either the old or the new one.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileResult.h"

namespace pixora {

class SettingsFile {
 public:
  // Size of the buffer a value is read through, its terminating NUL included:
  // longer values come back cut to kReadBufferSize - 1 bytes.
  static constexpr std::size_t kReadBufferSize = 10240;

  using Entry = std::pair<std::string, std::string>;  // key, value

  explicit SettingsFile(std::string gbk_path);

  const std::string& path() const { return path_; }

  // The value of `key` in `section`, or `fallback` when the file, the section
  // or the key is missing (or the file cannot be read, which stays quiet like
  // the Windows reader). Surrounding blanks and one pair of matching quotes
  // are removed, as the Windows reader does.
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback = {}) const;

  // The same lookup over the text of an ini file already in memory.
  static std::string ReadFromText(std::string_view text, std::string_view section,
                                  std::string_view key, std::string_view fallback = {});

  // Sets one key. A failure means nothing was written: EINVAL for a name or
  // value that a line of the file cannot hold, else the errno of reading or
  // replacing the file.
  FileResult Write(std::string_view section, std::string_view key, std::string_view value);
  // Sets several keys of one section with a single replacement of the file.
  FileResult Write(std::string_view section, const std::vector<Entry>& entries);

 private:
  std::string path_;
};

}  // namespace pixora
