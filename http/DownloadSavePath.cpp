#include "http/DownloadSavePath.h"

#include <vector>

#include "text/TextMarkers.h"

namespace pixora {

// "/", "." and " " are below 0x40, so none of them can be the second byte of
// a GBK character: scanning bytes finds only real separators and dots.

bool DownloadSavePath::HasExtension(std::string_view path) {
  bool dot = false;
  for (char c : path) {
    if (c == '/' || c == ' ')
      dot = false;
    else if (c == '.')
      dot = true;
  }
  return dot;
}

std::string DownloadSavePath::FileNameIn(std::string_view name_source) {
  const std::string source = ReplaceAll(name_source, "\\", "/");
  std::string_view name = source;
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return std::string(name.substr(0, name.find('?')));
}

std::string DownloadSavePath::Resolve(std::string_view save_path,
                                      const std::function<std::string()>& look_up_name) {
  std::string path(save_path);
  if (!HasExtension(path)) {
    if (!path.ends_with('/')) path += '/';
    path += look_up_name();
  }
  if (path.find('.') == std::string::npos) {
    const std::vector<std::string_view> parts = SplitText(path, "/");
    const std::string last = parts.empty() ? std::string() : std::string(parts.back());
    if (!path.ends_with('/')) path += '/';
    path += last;
  }
  return path;
}

}  // namespace pixora
