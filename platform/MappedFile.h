#pragma once
// A whole file mapped read-only into memory: reading large files without
// copying them into a buffer of our own.

#include <string_view>

namespace pixora {

class MappedFile {
 public:
  // Maps the file at a GBK path; an unreadable or empty file gives an empty view.
  explicit MappedFile(std::string_view gbk_path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace pixora
