/*
 * Checks that passwords become salted argon2id text and that only the exact password matches it
 * again. The tests hash through hashPassword, then hand verifyPassword the result with the right
 * password or a near miss, or stored text that is foreign or too costly. hashWithinBounds judges
 * the same costly texts by their parameters alone, and decoyHash must look like a real hash while
 * matching neither guess tried.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/grd55/Password.h"

namespace kelvo::grd55 {
namespace {

TEST(Grd55Password, hashVerifiesOnlyItsOwnPassword) {
  const std::string hash = hashPassword("clave de prueba ñ");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(verifyPassword(hash, "clave de prueba ñ"));
  EXPECT_FALSE(verifyPassword(hash, "clave de prueba n"));
  // A trailing blank is part of the password, unlike in user names, where login ignores it.
  EXPECT_FALSE(verifyPassword(hash, "clave de prueba ñ "));
  EXPECT_FALSE(verifyPassword(hash, ""));
}

TEST(Grd55Password, samePasswordHashesDifferentlyEachTime) {
  const std::string a = hashPassword("otra clave");
  const std::string b = hashPassword("otra clave");
  EXPECT_NE(a, b);
  EXPECT_TRUE(verifyPassword(a, "otra clave"));
  EXPECT_TRUE(verifyPassword(b, "otra clave"));
}

TEST(Grd55Password, emptyPasswordIsRefused) { EXPECT_THROW(hashPassword(""), std::invalid_argument); }

TEST(Grd55Password, storedTextThatIsNoArgon2idHashNeverMatches) {
  for (std::string stored : { std::string(""), std::string("secreto"), std::string("$argon2i$v=19$m=4096,t=3,p=1$x$y"),
                              std::string(200, 'a') })
    EXPECT_FALSE(verifyPassword(stored, stored)) << stored;
}

// A stored hash is computed only within the cost the module writes and its cap.
TEST(Grd55Password, aStoredHashOfAnInsaneCostIsNeitherComputedNorAccepted) {
  const std::string own = hashPassword("clave");
  ASSERT_TRUE(hashWithinBounds(own)) << own;
  // The search starts behind the version, so it finds the $ that ends the cost:
  // $argon2id$v=19$m=65536,t=2,p=1$S$H leaves $S$H, ready to follow another cost.
  const std::string tail = own.substr(own.find("$", std::string("$argon2id$v=19$").size()));  // $SALT$HASH
  const struct {
    std::string params;
    bool within;
  } cases[] = {
    { "m=65536,t=2,p=1", true },
    { "m=262144,t=4,p=1", true },
    { "m=1048576,t=20,p=1", false },
    { "m=524288,t=2,p=1", false },
    { "m=65536,t=5,p=1", false },
    { "m=8,t=1,p=1", false },
    { "m=65536,t=2,p=4", false },
    { "m=65536,t=2", false },
    { "t=2,m=65536,p=1", false },
    { "m=-1,t=2,p=1", false },
    { "m=99999999999999999999,t=2,p=1", false },
  };
  for (const auto& c : cases) {
    const std::string stored = "$argon2id$v=19$" + c.params + tail;
    EXPECT_EQ(hashWithinBounds(stored), c.within) << stored;
    // A changed cost gives another hash and so would not match anyway; the line above is what
    // tells a refusal from a mismatch.
    if (!c.within) EXPECT_FALSE(verifyPassword(stored, "clave")) << stored;
  }
}

TEST(Grd55Password, decoyHashIsAValidHashMatchingNoGuess) {
  EXPECT_EQ(decoyHash().rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(decoyHash(), decoyHash());
  EXPECT_FALSE(verifyPassword(decoyHash(), ""));
  EXPECT_FALSE(verifyPassword(decoyHash(), "admin"));
}

}  // namespace
}  // namespace kelvo::grd55
