#pragma once
// Where a download goes: a save path without a file extension names a folder
// that gets the file's own name, and a path without any "." becomes
// path/name/name. Paths are GBK texts with "/" as separator.

#include <functional>
#include <string>
#include <string_view>

namespace pixora {

class DownloadSavePath {
 public:
  // The resolved file path. `look_up_name` is asked only when the save path
  // names a folder.
  static std::string Resolve(std::string_view save_path,
                             const std::function<std::string()>& look_up_name);
  // The file name in an address or a Content-Location value: "\" counts as
  // "/", the name is what follows the last "/", cut before the first "?".
  static std::string FileNameIn(std::string_view name_source);
  // Whether the last path element has an extension: a "." after which no
  // blank follows ("a.b c" has none).
  static bool HasExtension(std::string_view path);
};

}  // namespace pixora
