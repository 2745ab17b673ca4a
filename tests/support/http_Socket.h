#pragma once
// Small socket helpers for the loopback test servers.

#include <optional>
#include <string>
#include <string_view>

namespace pixora::test {

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// Wakes every thread that waits on it once Raise has been called.
class StopSignal {
 public:
  StopSignal();
  void Raise();
  // Waits up to `timeout_ms` for Raise; true when it was raised.
  bool WaitRaised(int timeout_ms) const;
  int fd() const { return event_.get(); }

 private:
  Fd event_;
};

// A socket listening on 127.0.0.1 with a port of the system's choosing.
Fd ListenLoopback(int* port);
Fd ConnectLoopback(int port);
// A loopback port nobody listens on.
int ClosedLoopbackPort();

enum class WaitResult { Ready, Stopped, TimedOut };
// Waits until `fd` is readable or `stop` is raised (timeout_ms -1: no limit).
WaitResult WaitReadable(int fd, const StopSignal& stop, int timeout_ms = -1);

// Reads what is available after waiting; nullopt on end of stream, error or stop.
std::optional<std::string> ReadSome(int fd, const StopSignal& stop);
bool WriteAll(int fd, std::string_view bytes);
// The same, but gives up once `stop` is raised while the peer reads nothing,
// so that a client that holds a connection without reading cannot keep a
// server from shutting down.
bool WriteAll(int fd, std::string_view bytes, const StopSignal& stop);

}  // namespace pixora::test
