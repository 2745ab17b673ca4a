/*
 * Computes an MD5 or SHA-256 digest through an OpenSSL context kept in a private State. The
 * constructor initialises the context, Update feeds bytes, HexResult finishes it, and Hex runs all
 * three in one call. A single ok flag carries any failure forward, so once a step fails every
 * later call does nothing or returns empty.
 */
#include "text/Digest.h"

#include <openssl/evp.h>

namespace pixora {

struct Digest::State {
  struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context{EVP_MD_CTX_new()};
  bool ok = false;
};

Digest::Digest(DigestKind kind) : state_(std::make_unique<State>()) {
  const EVP_MD* method = kind == DigestKind::Md5 ? EVP_md5() : EVP_sha256();
  state_->ok = state_->context && EVP_DigestInit_ex(state_->context.get(), method, nullptr) == 1;
}

Digest::~Digest() = default;

void Digest::Update(std::string_view bytes) {
  if (state_->ok)
    state_->ok = EVP_DigestUpdate(state_->context.get(), bytes.data(), bytes.size()) == 1;
}

std::string Digest::HexResult() {
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!state_->ok || EVP_DigestFinal_ex(state_->context.get(), value, &length) != 1) return {};
  // Clearing ok after finishing makes a second HexResult, or a later Update, do nothing instead of
  // reusing a finished context.
  state_->ok = false;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte gives two digits, high nibble first: 0x3A becomes "3a".
    hex.push_back(kHex[value[i] >> 4]);
    hex.push_back(kHex[value[i] & 0x0F]);
  }
  return hex;
}

std::string Digest::Hex(DigestKind kind, std::string_view bytes) {
  Digest digest(kind);
  digest.Update(bytes);
  return digest.HexResult();
}

}  // namespace pixora
