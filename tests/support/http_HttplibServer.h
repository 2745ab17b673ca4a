#pragma once
// A cpp-httplib server on a free loopback port, listening on its own thread
// from Start() to destruction; with TLS when made with a certificate.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace pixora::test {

class SelfSignedCertificate;

class HttplibServer {
 public:
  HttplibServer();
  // HTTPS with the given certificate (which must outlive the server).
  explicit HttplibServer(const SelfSignedCertificate& certificate);
  ~HttplibServer();
  HttplibServer(const HttplibServer&) = delete;
  HttplibServer& operator=(const HttplibServer&) = delete;

  // Register handlers before Start().
  httplib::Server& server() { return *server_; }
  // Binds and starts listening; returns once connections are accepted.
  bool Start();
  std::string Url(std::string_view path = "/") const;

 private:
  std::unique_ptr<httplib::Server> server_;
  bool secure_ = false;
  int port_ = 0;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// A key and a self-signed certificate for 127.0.0.1, made in memory.
class SelfSignedCertificate {
 public:
  SelfSignedCertificate();
  ~SelfSignedCertificate();
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
};

}  // namespace pixora::test
