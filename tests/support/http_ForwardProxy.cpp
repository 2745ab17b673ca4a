#include "tests/support/http_ForwardProxy.h"

#include <poll.h>
#include <sys/socket.h>

#include <charconv>

namespace pixora::test {
namespace {

// The port of "127.0.0.1:port" (after an optional "http://"); 0 for anything else.
int LoopbackPort(std::string_view authority) {
  if (authority.starts_with("http://")) authority.remove_prefix(7);
  authority = authority.substr(0, authority.find('/'));
  if (!authority.starts_with("127.0.0.1:")) return 0;
  authority.remove_prefix(10);
  int port = 0;
  std::from_chars(authority.data(), authority.data() + authority.size(), port);
  return port;
}

}  // namespace

ForwardProxy::ForwardProxy() : listener_([this](Fd client, int) { Serve(std::move(client)); }) {}

ForwardProxy::~ForwardProxy() = default;

std::string ForwardProxy::Address() const {
  return "127.0.0.1:" + std::to_string(listener_.port());
}

std::vector<RawRequest> ForwardProxy::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ForwardProxy::Serve(Fd client) {
  std::string pending;
  auto head = ReadHead(client.get(), listener_.stop(), pending);
  if (!head) return;
  RawRequest request;
  request.head = std::move(*head);
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  const std::string line = request.RequestLine();
  const size_t first_space = line.find(' ');
  const size_t second_space = line.find(' ', first_space + 1);
  if (first_space == std::string::npos || second_space == std::string::npos) return;
  const std::string method = line.substr(0, first_space);
  const std::string target = line.substr(first_space + 1, second_space - first_space - 1);

  const int port = LoopbackPort(target);
  Fd upstream = port ? ConnectLoopback(port) : Fd();
  if (!upstream.valid()) {
    WriteAll(client.get(), "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  if (method == "CONNECT") {
    if (!WriteAll(client.get(), "HTTP/1.1 200 Connection established\r\n\r\n")) return;
  } else {
    // Forward in origin form: the path only.
    std::string_view rest = std::string_view(target).substr(7);
    const size_t slash = rest.find('/');
    const std::string path =
        slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    std::string forwarded = method + " " + path + line.substr(second_space) +
                            request.head.substr(line.size()) + pending;
    if (!WriteAll(upstream.get(), forwarded)) return;
    pending.clear();
  }
  if (!pending.empty() && !WriteAll(upstream.get(), pending)) return;
  Relay(client.get(), upstream.get());
}

void ForwardProxy::Relay(int a, int b) {
  char buffer[16384];
  while (true) {
    pollfd fds[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {listener_.stop().fd(), POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) return;
    if (fds[2].revents) return;
    for (int i = 0; i < 2; ++i) {
      if (!fds[i].revents) continue;
      ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      if (!WriteAll(fds[1 - i].fd, std::string_view(buffer, static_cast<size_t>(got)))) return;
    }
  }
}

}  // namespace pixora::test
