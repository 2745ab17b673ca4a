#pragma once
// A whole file mapped read-only into memory: reading large files without
// copying them into a buffer of our own.

#include <cstddef>
#include <string_view>

#include "platform/FileValue.h"

namespace pixora {

class MappedFile {
 public:
  // Maps the regular file at a GBK path; an empty file gives an empty view.
  // Failures carry the errno (EISDIR for a folder, EINVAL for other kinds).
  static FileValue<MappedFile> Open(std::string_view gbk_path);

  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace pixora
