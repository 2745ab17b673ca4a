#pragma once
// A Unix socket bound at a path: a file that exists but cannot be opened for
// reading (ENXIO), whoever runs the test, root included.

#include <string>

namespace pixora {

class SocketFile {
 public:
  // `gbk_path` as the program names it; check ok() before relying on it.
  explicit SocketFile(const std::string& gbk_path);
  ~SocketFile();
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Whether a socket (and not a file that replaced it) is still at the path.
  bool StillThere() const;

 private:
  std::string native_path_;
  int fd_ = -1;
};

}  // namespace pixora
