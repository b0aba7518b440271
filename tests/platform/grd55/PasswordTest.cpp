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

TEST(Grd55Password, decoyHashIsAValidHashMatchingNoGuess) {
  EXPECT_EQ(decoyHash().rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(decoyHash(), decoyHash());
  EXPECT_FALSE(verifyPassword(decoyHash(), ""));
  EXPECT_FALSE(verifyPassword(decoyHash(), "admin"));
}

}  // namespace
}  // namespace kelvo::grd55
