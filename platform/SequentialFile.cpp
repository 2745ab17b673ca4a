#include "platform/SequentialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"

namespace pixora {

FileValue<SequentialFile> SequentialFile::Open(std::string_view gbk_path) {
  if (gbk_path.empty()) return FileResult::Failure(ENOENT);
  // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a
  // writer, for ever. It changes nothing for the regular files read here.
  const int fd =
      ::open(FileSystem::NativePath(gbk_path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileResult::FromErrno();
  SequentialFile file(fd, 0);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileResult::FromErrno();
  if (!S_ISREG(st.st_mode)) return FileResult::Failure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  file.size_at_open_ = static_cast<std::uint64_t>(st.st_size);
  return file;
}

SequentialFile::~SequentialFile() {
  Close();
}

SequentialFile::SequentialFile(SequentialFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_at_open_(other.size_at_open_),
      bytes_read_(other.bytes_read_),
      at_end_(other.at_end_) {}

SequentialFile& SequentialFile::operator=(SequentialFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_at_open_ = other.size_at_open_;
    bytes_read_ = other.bytes_read_;
    at_end_ = other.at_end_;
  }
  return *this;
}

void SequentialFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileValue<std::size_t> SequentialFile::ReadMore(std::string& buffer, std::size_t max_bytes) {
  if (fd_ < 0) return FileResult::Failure(EBADF);
  const std::uint64_t left = size_at_open_ - std::min(bytes_read_, size_at_open_);
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(max_bytes, left));
  if (wanted == 0) {
    at_end_ = true;
    return std::size_t{0};
  }
  const std::size_t old_size = buffer.size();
  buffer.resize(old_size + wanted);
  std::size_t got = 0;
  // Short reads are normal near a changing end; only 0 means the end.
  while (got < wanted) {
    const ssize_t n = ::read(fd_, buffer.data() + old_size + got, wanted - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const FileResult failure = FileResult::FromErrno();
      buffer.resize(old_size);
      return failure;
    }
    if (n == 0) {
      at_end_ = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  buffer.resize(old_size + got);
  bytes_read_ += got;
  return got;
}

}  // namespace pixora
