// What a person is told when a database cannot be opened: the engine's common English texts
// said in Spanish first, the engine's own after them; a scheme we do not speak said so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/Driver.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

std::string openError(const std::string& url) {
  try {
    Connection::open(url, Access::ReadOnly);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(OpenMessages, sayInSpanishWhyADatabaseDoesNotOpen) {
  const auto garbage = std::filesystem::temp_directory_path() / (test::uniqueName("garbage") + ".db");
  {
    std::ofstream out(garbage, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 37 + 11) % 251));
  }
  struct Case {
    std::string url, spanish, engine;
  };
  std::vector<Case> cases{
    { garbage.string(), "el archivo no es una base de datos SQLite", "(file is not a database)" },
    { "mysql://planta@servidor/mantenimiento", "No se admite el tipo de base de datos «mysql»", "" },
    { "postgresql://nadie:mal@127.0.0.1:1/planta", "el servidor rechazó la conexión", "Connection refused" },
  };
  if (auto admin = test::postgresAdminUrl()) {
    // The test server, with a password that is not the user's.
    std::string url = *admin;
    const auto at = url.find('@'), colon = url.find(':', url.find("//") + 2);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
      cases.push_back({ url.substr(0, colon + 1) + "no-es-esta" + url.substr(at),
                        "el usuario o la contraseña de la base de datos no son válidos", "authentication failed" });
  }
  for (const Case& c : cases) {
    const std::string what = openError(c.url);
    EXPECT_NE(what.find(c.spanish), std::string::npos) << what;
    EXPECT_NE(what.find(c.engine), std::string::npos) << what;
  }
  std::filesystem::remove(garbage);
}

}  // namespace
}  // namespace kelvo::db
