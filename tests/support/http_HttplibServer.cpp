#include "tests/support/http_HttplibServer.h"

namespace pixora::test {

HttplibServer::~HttplibServer() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

bool HttplibServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] {
    server_.listen_after_bind();
    finished_ = true;
  });
  // stop() only takes effect once the accept loop runs.
  while (!server_.is_running() && !finished_) std::this_thread::yield();
  return server_.is_running();
}

std::string HttplibServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace pixora::test
