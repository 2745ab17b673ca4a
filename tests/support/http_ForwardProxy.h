#pragma once
// A small forwarding HTTP proxy on loopback: forwards absolute-form requests
// to the 127.0.0.1 port they name and tunnels CONNECT requests, recording the
// request head of each as it arrived. Other hosts get a 502.

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/http_LoopbackListener.h"
#include "tests/support/http_RawServer.h"
#include "tests/support/http_Socket.h"

namespace pixora::test {

class ForwardProxy {
 public:
  ForwardProxy();
  ~ForwardProxy();
  ForwardProxy(const ForwardProxy&) = delete;
  ForwardProxy& operator=(const ForwardProxy&) = delete;

  // "127.0.0.1:port", as the engines take a proxy address.
  std::string Address() const;
  // The first request of every connection (the one the proxy acted upon).
  std::vector<RawRequest> Requests() const;

 private:
  void Serve(Fd client);
  void Relay(int a, int b);

  mutable std::mutex mutex_;
  std::vector<RawRequest> requests_;
  LoopbackListener listener_;
};

}  // namespace pixora::test
