#include "platform/OffsetFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/FileSystem.h"

namespace pixora {

OffsetFile::~OffsetFile() {
  Close();
}

OffsetFile& OffsetFile::operator=(OffsetFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

OffsetFile OffsetFile::CreateEmpty(std::string_view gbk_path) {
  if (gbk_path.empty()) return {};
  const int fd = ::open(FileSystem::NativePath(gbk_path).c_str(),
                        O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? OffsetFile() : OffsetFile(fd);
}

bool OffsetFile::Resize(std::uint64_t size) {
  if (fd_ < 0 || size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool OffsetFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
    const ssize_t n = ::pwrite(fd_, p, left, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

void OffsetFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace pixora
