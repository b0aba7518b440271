#include "platform/grd55/Password.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kelvo::grd55 {

namespace {

void initSodium() {
  // sodium_init is safe to call repeatedly and from several threads.
  static const int status = sodium_init();
  if (status < 0) throw std::runtime_error("No se pudo iniciar la biblioteca de cifrado (libsodium).");
}

}  // namespace

std::string hashPassword(std::string_view password) {
  initSodium();
  if (password.empty()) throw std::invalid_argument("La contraseña no puede estar vacía.");
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("No se pudo calcular el resumen de la contraseña (memoria insuficiente).");
  return std::string(out.data());
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  initSodium();
  // Only argon2id hashes are accepted: anything else stored in the column is a fault, not a
  // way in.
  static constexpr std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX;
  if (hash.size() >= crypto_pwhash_STRBYTES || hash.substr(0, prefix.size()) != prefix) return false;
  std::array<char, crypto_pwhash_STRBYTES> text{};
  hash.copy(text.data(), hash.size());
  return crypto_pwhash_str_verify(text.data(), password.data(), password.size()) == 0;
}

const std::string& decoyHash() {
  static const std::string hash = [] {
    initSodium();
    std::array<unsigned char, 32> secret{};
    randombytes_buf(secret.data(), secret.size());
    char hex[2 * 32 + 1];
    sodium_bin2hex(hex, sizeof hex, secret.data(), secret.size());
    return hashPassword(hex);
  }();
  return hash;
}

}  // namespace kelvo::grd55
