#pragma once
// A regular file read front to back, a bounded chunk at a time, into memory
// of the caller's. Unlike a mapping, a file that another program shortens
// meanwhile cannot crash the reader (a mapped page past the new end raises
// SIGBUS): the reading just ends early, and the reader can tell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileValue.h"

namespace pixora {

class SequentialFile {
 public:
  // Opens the regular file at a GBK path. Failures carry the errno (EISDIR
  // for a folder, EINVAL for other kinds). Opening never waits: a named pipe
  // without a writer is refused like any other file that is not regular.
  static FileValue<SequentialFile> Open(std::string_view gbk_path);

  ~SequentialFile();
  SequentialFile(SequentialFile&& other) noexcept;
  SequentialFile& operator=(SequentialFile&& other) noexcept;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  // Appends up to `max_bytes` of the file's next bytes to `buffer` and gives
  // how many; 0 at the end. Never reads past the size the file had when it
  // was opened, so a file that keeps growing still ends. A failed read
  // appends nothing.
  [[nodiscard]] FileValue<std::size_t> ReadMore(std::string& buffer, std::size_t max_bytes);

  std::uint64_t size_at_open() const { return size_at_open_; }
  std::uint64_t bytes_read() const { return bytes_read_; }
  // The end came before the size the file had when it was opened: the file
  // was shortened while it was read, and its last bytes read may be torn.
  bool shrunk() const { return at_end_ && bytes_read_ < size_at_open_; }

 private:
  SequentialFile(int fd, std::uint64_t size) : fd_(fd), size_at_open_(size) {}
  void Close();

  int fd_ = -1;
  std::uint64_t size_at_open_ = 0;
  std::uint64_t bytes_read_ = 0;
  bool at_end_ = false;
};

}  // namespace pixora
