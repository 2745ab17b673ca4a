#pragma once
// Message digests (OpenSSL), fed piece by piece, given back as lower-case hex.

#include <memory>
#include <string>
#include <string_view>

namespace pixora {

enum class DigestKind { Md5, Sha256 };

class Digest {
 public:
  explicit Digest(DigestKind kind);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(std::string_view bytes);
  // Lower-case hex of everything fed so far; empty when the library failed.
  // Ends the digest: feed nothing after it.
  [[nodiscard]] std::string HexResult();

  // The digest of `bytes` in one call.
  [[nodiscard]] static std::string Hex(DigestKind kind, std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pixora
