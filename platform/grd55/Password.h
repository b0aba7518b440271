#pragma once
// Password hashing: argon2id through libsodium's crypto_pwhash_str, the salted slow hash whose
// text form carries its own salt and cost, so stored hashes stay verifiable when the cost of
// new ones is raised.

#include <string>
#include <string_view>

namespace kelvo::grd55 {

// The argon2id hash text of a password (random salt, interactive cost). Throws (Spanish)
// std::invalid_argument for an empty password, std::runtime_error when hashing fails (out of
// memory).
std::string hashPassword(std::string_view password);

// True when the password matches the hash text; false for a wrong password or a hash text
// that is not an argon2id hash of ours.
bool verifyPassword(std::string_view hash, std::string_view password);

// A valid hash of a random secret, made once per process: checked against when a login
// names an unknown user so that the answer takes as long as for a known one.
const std::string& decoyHash();

}  // namespace kelvo::grd55
