#pragma once
// A cpp-httplib server on a free loopback port, listening on its own thread
// from construction to destruction.

#include <httplib.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace pixora::test {

class HttplibServer {
 public:
  // Register handlers on server() before Start().
  HttplibServer() = default;
  ~HttplibServer();
  HttplibServer(const HttplibServer&) = delete;
  HttplibServer& operator=(const HttplibServer&) = delete;

  httplib::Server& server() { return server_; }
  // Binds and starts listening; returns once connections are accepted.
  bool Start();
  std::string Url(std::string_view path = "/") const;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace pixora::test
