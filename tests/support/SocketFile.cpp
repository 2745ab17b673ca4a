/*
 * Binds a Unix stream socket at a GBK path converted to its native form, and closes the descriptor
 * on destruction. StillThere uses lstat to check that a socket still sits at that path.
 */
#include "tests/support/SocketFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/FileSystem.h"

namespace pixora {

SocketFile::SocketFile(const std::string& gbk_path)
    : native_path_(FileSystem::NativePath(gbk_path)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit sun_path with its terminating zero leaves fd_ at -1, so ok() reports
  // false.
  if (native_path_.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, native_path_.c_str(), native_path_.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SocketFile::~SocketFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool SocketFile::StillThere() const {
  struct stat st {};
  // lstat, unlike stat, does not follow a symlink, so only the entry at the path itself counts.
  return ::lstat(native_path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace pixora
