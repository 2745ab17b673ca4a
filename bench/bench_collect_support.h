/*
 * Gives the collection benchmarks three helpers. TempFolder makes a fresh temporary folder and
 * removes it again. SilentDialogs shows nothing and cancels every confirmation. LoopbackServer
 * serves answers on a loopback port picked by the kernel, from one thread that accepts, reads a
 * request, replies and closes.
 */
#pragma once
// Shared pieces of the collection benchmarks: a temporary folder, a dialog
// stand-in and a minimal loopback HTTP server (one connection at a time,
// "Connection: close"), enough for a client that asks one thing after another.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ui/Dialogs.h"

namespace pixora::bench {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the XXXXXX in place. On failure path_ stays empty and the destructor
    // removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "pixora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class SilentDialogs final : public Dialogs {
 public:
  void Information(std::string_view, std::string_view) override {}
  // Every confirmation is answered with Cancel.
  DialogAnswer Confirm(std::string_view, std::string_view) override { return DialogAnswer::Cancel; }
};

class LoopbackServer {
 public:
  // `answer` maps a request target to the body of a 200 answer.
  explicit LoopbackServer(std::function<std::string(const std::string&)> answer)
      : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left at 0 by the value-initialisation, so bind takes a free port, and
    // getsockname reads it back.
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    base_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // The flag is set before the shutdown. The shutdown makes the blocked accept fail, and the
    // loop then sees stopping_ and ends, so the join returns.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  const std::string& base() const { return base_; }

 private:
  void Serve() {
    while (!stopping_) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      // A failed accept just retries. Once stopping_ is set, the loop ends instead.
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      // Only the header is read, up to the blank line; any request body is ignored.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // The target lies between the first two spaces. For example, "GET /a?b HTTP/1.1" gives
      // "/a?b".
      const size_t start = request.find(' ') + 1;
      const std::string target = request.substr(start, request.find(' ', start) - start);
      const std::string body = answer_(target);
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
      // The loop covers partial sends. MSG_NOSIGNAL keeps a client that has already gone from
      // raising SIGPIPE.
      for (size_t sent = 0; sent < reply.size();) {
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(client);
    }
  }

  std::function<std::string(const std::string&)> answer_;
  int listener_ = -1;
  std::string base_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace pixora::bench
