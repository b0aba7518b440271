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

// The cost a stored hash may ask for. Stored hashes are verified only between what
// hashPassword writes (64 MiB, 2 passes, 1 lane) and this cap (256 MiB, 4 passes, 1 lane,
// under a second here): a hash asking for more would let whoever wrote it make every
// login take as long as they like, and one asking for less is not one of ours.
inline constexpr unsigned long kMaxHashMemoryKiB = 262144;
inline constexpr unsigned long kMaxHashPasses = 4;
// True when the hash text is argon2id with its cost within those bounds.
bool hashWithinBounds(std::string_view hash);

// True when the password matches the hash text; false for a wrong password or a hash text
// that is not an argon2id hash of ours (hashWithinBounds), which is then not computed.
bool verifyPassword(std::string_view hash, std::string_view password);

// A valid hash of a random secret, made once per process: checked against when a login
// names an unknown user so that the answer takes as long as for a known one.
const std::string& decoyHash();

}  // namespace kelvo::grd55
