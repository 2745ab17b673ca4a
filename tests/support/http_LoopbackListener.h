#pragma once
// The accepting side of a loopback test server: listens on 127.0.0.1, serves
// every connection on a thread of its own, and on destruction stops and joins
// them all. Declare it as the last member of its owner, so that it is built
// after and torn down before what the serving threads use.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/http_Socket.h"

namespace pixora::test {

class LoopbackListener {
 public:
  // `number` counts connections from 1.
  using Serve = std::function<void(Fd client, int number)>;

  explicit LoopbackListener(Serve serve);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  const StopSignal& stop() const { return stop_; }
  int Connections() const;

 private:
  void AcceptLoop();

  Serve serve_;
  StopSignal stop_;
  Fd listener_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int connections_ = 0;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// Reads from `fd` until `pending` holds a whole request head, then moves the
// head (with its empty line) out of `pending`. nullopt when the stream ends.
std::optional<std::string> ReadHead(int fd, const StopSignal& stop, std::string& pending);

}  // namespace pixora::test
