/*
 * Turns passwords into argon2id hash text and checks passwords against such text, with libsodium
 * doing the hashing. A stored text goes through a bounds check on its cost before any hashing, so
 * a costly or foreign text is turned down by parsing alone. The decoy is an ordinary product of
 * the same hashing function, so it passes that check and costs as much as a fresh hash. The
 * functions that call libsodium start the library first, and the result of that start is kept for
 * the whole process.
 */
#include "platform/grd55/Password.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace kelvo::grd55 {

namespace {

void initSodium() {
  // sodium_init is safe to call repeatedly and from several threads.
  static const int status = sodium_init();
  // The status is kept from the first call, so after a failed start every later call throws as
  // well.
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
  // The buffer is zero-filled and the text ends at its first zero, so the padding is left out.
  return std::string(out.data());
}

namespace {

// Reads "NAME=NUMBER" at the front of `text` and what follows it.
std::optional<unsigned long> parameter(std::string_view& text, std::string_view name) {
  // With name "m" and text "m=65536,t=2,p=1$..." it returns 65536 and leaves ",t=2,p=1$..." for
  // the caller, who checks the separator. The size test comes before the index, so a text that
  // ends right after the name is not read past its end.
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') return std::nullopt;
  text.remove_prefix(name.size() + 1);
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for unsigned long is reported through ec and refused here, not wrapped
  // round to a small value that could pass the bounds.
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

}  // namespace

bool hashWithinBounds(std::string_view hash) {
  // $argon2id$v=19$m=65536,t=2,p=1$SALT$HASH
  static constexpr std::string_view prefix = "$argon2id$v=19$";
  // Strictly shorter than crypto_pwhash_STRBYTES, because verifyPassword copies the text into an
  // array of that size and needs one zero left at the end.
  if (hash.size() >= crypto_pwhash_STRBYTES || !hash.starts_with(prefix)) return false;
  std::string_view rest = hash.substr(prefix.size());
  const auto m = parameter(rest, "m");
  if (!m || !rest.starts_with(',')) return false;
  rest.remove_prefix(1);
  const auto t = parameter(rest, "t");
  if (!t || !rest.starts_with(',')) return false;
  rest.remove_prefix(1);
  const auto p = parameter(rest, "p");
  if (!p || !rest.starts_with('$')) return false;
  static constexpr unsigned long ownMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
  static constexpr unsigned long ownPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  // Both ends are included: m=65536,t=2,p=1 and m=262144,t=4,p=1 pass, while t=5 or p=2 fails.
  // Salt and hash are not looked at here; libsodium decodes them when it verifies.
  return *m >= ownMemoryKiB && *m <= kMaxHashMemoryKiB && *t >= ownPasses && *t <= kMaxHashPasses && *p == 1;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  initSodium();
  // Only argon2id hashes of a sane cost are accepted: anything else stored in the column is a
  // fault, not a way in, and is never computed.
  if (!hashWithinBounds(hash)) return false;
  // A string_view need not end in a zero but libsodium expects a C string, hence the copy into a
  // zeroed array.
  std::array<char, crypto_pwhash_STRBYTES> text{};
  hash.copy(text.data(), hash.size());
  return crypto_pwhash_str_verify(text.data(), password.data(), password.size()) == 0;
}

const std::string& decoyHash() {
  static const std::string hash = [] {
    initSodium();
    std::array<unsigned char, 32> secret{};
    randombytes_buf(secret.data(), secret.size());
    // Two hex digits for each of the 32 bytes and the closing zero: 65 characters. As hex the
    // secret holds no zero byte, which would cut it short when passed on as text.
    char hex[2 * 32 + 1];
    sodium_bin2hex(hex, sizeof hex, secret.data(), secret.size());
    return hashPassword(hex);
  }();
  return hash;
}

}  // namespace kelvo::grd55
