#include <gtest/gtest.h>

#include <string>

#include "host/Session.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A database that is not there is named once in what the person is told.
TEST(Session, aDatabaseThatDoesNotOpenIsNamedOnce) {
  for (const std::string url : { "/tmp/kelvo-no-existe/planta.db", "sqlite:/tmp/kelvo-no-existe/planta.db" }) {
    kelvo::host::Session session(url);
    const std::string problem = session.checkDatabase();
    EXPECT_EQ(occurrences(problem, "/tmp/kelvo-no-existe/planta.db"), 1u) << problem;
  }
}

}  // namespace
