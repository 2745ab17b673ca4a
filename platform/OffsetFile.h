#pragma once
// A file written at chosen offsets, from several threads at once: each
// writer owns a byte range and writes it with positional writes, so nothing
// needs a shared file position or a lock.

#include <cstdint>
#include <string_view>

namespace pixora {

class OffsetFile {
 public:
  OffsetFile() = default;
  ~OffsetFile();
  OffsetFile(OffsetFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OffsetFile& operator=(OffsetFile&& other) noexcept;
  OffsetFile(const OffsetFile&) = delete;
  OffsetFile& operator=(const OffsetFile&) = delete;

  // Creates the file at a GBK path for reading and writing, emptying a file
  // that is already there. Not open (is_open() false) when that fails.
  [[nodiscard]] static OffsetFile CreateEmpty(std::string_view gbk_path);

  bool is_open() const { return fd_ >= 0; }
  // Sets the file's length; a longer file reads as zeros where nothing was written.
  [[nodiscard]] bool Resize(std::uint64_t size);
  // Writes all of `bytes` at `offset`; safe from several threads at once.
  [[nodiscard]] bool WriteAt(std::uint64_t offset, std::string_view bytes);
  void Close();

 private:
  explicit OffsetFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace pixora
