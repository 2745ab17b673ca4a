#pragma once
// The named exports of a loaded image, read once while the whole image is
// still readable (section protection may later make the export data
// inaccessible), so that a lookup never touches the image again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ImageBytes.h"
#include "services/ModuleLoadError.h"
#include "services/PeHeaders.h"

namespace pixora {

class ExportTable {
 public:
  // Reads the export directory of the mapped image. An empty directory gives
  // an empty table; a table, name or address outside the image fails, and so
  // does a table of more than 65536 names or of names above 16 MiB together.
  [[nodiscard]] static ModuleLoadError Read(const ImageBytes& image, ImageDirectoryEntry directory,
                                            ExportTable& out);

  // The address (relative to the image base) of the first export whose name
  // equals `name` byte for byte; none when there is no such name or its
  // ordinal lies outside the function table.
  std::optional<std::uint32_t> Find(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::optional<std::uint32_t> rva;
  };
  std::vector<Entry> entries_;  // in table order
};

}  // namespace pixora
