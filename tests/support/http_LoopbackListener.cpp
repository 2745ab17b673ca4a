/*
 * Opens a loopback listening socket in the constructor and starts an acceptor thread that waits on
 * it or on the stop signal. Each accepted client gets the next connection number under the mutex
 * and a worker thread that runs the serve callback. Destruction raises the stop, joins the
 * acceptor and then every worker. ReadHead collects bytes until a request head is complete.
 */
#include "tests/support/http_LoopbackListener.h"

#include <sys/socket.h>

namespace pixora::test {

LoopbackListener::LoopbackListener(Serve serve) : serve_(std::move(serve)) {
  listener_ = ListenLoopback(&port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackListener::~LoopbackListener() {
  stop_.Raise();
  // The acceptor must be joined first: it is the only thread that appends to workers_, so the loop
  // below sees a vector that no longer grows.
  acceptor_.join();
  for (std::thread& worker : workers_) worker.join();
}

int LoopbackListener::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void LoopbackListener::AcceptLoop() {
  while (WaitReadable(listener_.get(), stop_) == WaitResult::Ready) {
    Fd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.valid()) continue;
    int number;
    {
      std::lock_guard lock(mutex_);
      number = ++connections_;
    }
    // The worker takes ownership of the client socket and wraps it in a new Fd for the callback.
    workers_.emplace_back([this, fd = client.Release(), number] { serve_(Fd(fd), number); });
  }
}

std::optional<std::string> ReadHead(int fd, const StopSignal& stop, std::string& pending) {
  size_t head_end;
  while ((head_end = pending.find("\r\n\r\n")) == std::string::npos) {
    auto more = ReadSome(fd, stop);
    if (!more) return std::nullopt;
    pending += *more;
  }
  // The head keeps its closing CR LF CR LF (hence +4). Bytes read past it stay in `pending` as the
  // body or the next request on the connection.
  std::string head = pending.substr(0, head_end + 4);
  pending.erase(0, head_end + 4);
  return head;
}

}  // namespace pixora::test
