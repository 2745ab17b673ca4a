#include "tests/support/http_Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pixora::test {

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

int Fd::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// The counter is never read, so after one Raise it stays readable and wakes every present and
// later waiter.
StopSignal::StopSignal() : event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void StopSignal::Raise() {
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(event_.get(), &one, sizeof one);
}

bool StopSignal::WaitRaised(int timeout_ms) const {
  pollfd fds[1] = {{event_.get(), POLLIN, 0}};
  int ready;
  do {
    ready = ::poll(fds, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  // A poll error other than EINTR also returns true, the same as a raised stop.
  return ready != 0;
}

Fd ListenLoopback(int* port) {
  Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return fd;
  int on = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname below reads the chosen port back.
  address.sin_port = 0;
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), 64) != 0) {
    // On failure the invalid Fd closes the socket, and `*port` is left unchanged.
    return Fd();
  }
  socklen_t length = sizeof address;
  ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

int ClosedLoopbackPort() {
  int port = 0;
  // The returned Fd is a temporary destroyed at the end of this statement, so the port was bound
  // and then released at once.
  ListenLoopback(&port);  // closed again at once
  return port;
}

Fd ConnectLoopback(int port) {
  Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return fd;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Fd();
  return fd;
}

WaitResult WaitReadable(int fd, const StopSignal& stop, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
  while (true) {
    int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return WaitResult::TimedOut;
    // When the socket and the stop are both ready, the stop wins. A poll error is also reported as
    // Stopped.
    if (ready < 0 || (fds[1].revents & POLLIN)) return WaitResult::Stopped;
    return WaitResult::Ready;
  }
}

std::optional<std::string> ReadSome(int fd, const StopSignal& stop) {
  if (WaitReadable(fd, stop) != WaitResult::Ready) return std::nullopt;
  // One call returns at most 16 KiB; callers loop for more.
  char buffer[16384];
  ssize_t got;
  do {
    got = ::recv(fd, buffer, sizeof buffer, 0);
  } while (got < 0 && errno == EINTR);
  // 0 means the peer closed in order; both that and an error yield nullopt.
  if (got <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(got));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes, const StopSignal& stop) {
  while (!bytes.empty()) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stop.fd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (fds[1].revents & POLLIN)) return false;
    // MSG_DONTWAIT keeps a full socket buffer from blocking past the stop check. EAGAIN goes back
    // to poll, where a raised stop can end the write.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace pixora::test
