/*
 * Gives each test a database of its own and removes it afterwards. ScratchDatabase makes a file
 * under the temp directory for SQLite, or creates a database on the admin server for PostgreSQL,
 * and its destructor undoes that. URLs for the new database and for other roles are cut and
 * rebuilt from the admin URL by the text helpers at the top. EngineTest ties one ScratchDatabase
 * to each test and skips before making it when the engine is absent.
 */
#include "tests/support/TestDatabases.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>

namespace kelvo::test {
namespace {

// The alphabet must not be empty, since size() - 1 would wrap round. Each thread has its own
// generator, so parallel callers share no state.
std::string randomText(std::size_t length, std::string_view alphabet) {
  static thread_local std::mt19937_64 rng{ std::random_device{}() };
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += alphabet[pick(rng)];
  return out;
}

// Where the authority ("user:pass@host:port") of a postgresql:// URL starts and ends.
std::pair<std::size_t, std::size_t> authority(const std::string& url) {
  const std::size_t start = url.find("://") + 3;
  const std::size_t end = url.find_first_of("/?", start);
  return { start, end == std::string::npos ? url.size() : end };
}

std::string withDatabase(const std::string& url, const std::string& database) {
  const auto [start, end] = authority(url);
  std::size_t query = url.find('?', end);
  if (query == std::string::npos) query = url.size();
  return url.substr(0, end) + "/" + database + url.substr(query);
}

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up still give table indexes of 0 to 15: "ñ" in UTF-8 becomes
  // "%C3%B1", and "@" becomes "%40".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::vector<db::Engine> allEngines() { return { db::Engine::SQLite, db::Engine::PostgreSQL }; }

std::optional<std::string> postgresAdminUrl() {
  const char* url = std::getenv("KELVO_TEST_PG_URL");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}

bool engineAvailable(db::Engine engine) { return engine == db::Engine::SQLite || postgresAdminUrl().has_value(); }

std::string engineName(db::Engine engine) { return engine == db::Engine::SQLite ? "sqlite" : "postgresql"; }

std::string uniqueName(std::string_view prefix) {
  // Atomic, so two threads of one process never draw the same number; the pid tells processes
  // apart.
  static std::atomic<unsigned> counter{ 0 };
  return std::string(prefix) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
         randomText(6, "abcdefghijklmnopqrstuvwxyz0123456789");
}

std::string randomPassword() {
  return randomText(24, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

ScratchDatabase::ScratchDatabase(db::Engine engine) : engine_(engine) {
  if (engine == db::Engine::SQLite) {
    name_ = (std::filesystem::temp_directory_path() / (uniqueName("kelvo_test") + ".db")).string();
    url_ = "sqlite:" + name_;
    db::Connection::open(url_, db::Access::Create);  // the empty file, closed again
    return;
  }
  const auto admin = postgresAdminUrl();
  if (!admin) throw std::runtime_error("PostgreSQL no disponible: defina KELVO_TEST_PG_URL");
  // The prefix is lower case because the name goes into the SQL unquoted, where PostgreSQL folds
  // capitals, while the URL keeps the spelling given here.
  name_ = uniqueName("kelvo_t");
  // template0: template1 may be in use by a parallel test, which CREATE DATABASE refuses.
  db::Connection::open(*admin, db::Access::ReadWrite)
      ->execute("CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
  url_ = withDatabase(*admin, name_);
}

ScratchDatabase::~ScratchDatabase() {
  if (engine_ == db::Engine::SQLite) {
    std::error_code ec;
    // SQLite may leave these files beside the database. The error_code overload does not throw for
    // one that is absent.
    for (const char* suffix : { "", "-wal", "-shm", "-journal" }) std::filesystem::remove(name_ + suffix, ec);
    return;
  }
  // An exception leaving a destructor would end the whole test program, so a failed removal is
  // only reported.
  try {
    auto admin = db::Connection::open(*postgresAdminUrl(), db::Access::ReadWrite);
    admin->execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    // Roles go after the database: PostgreSQL refuses to drop a role that still owns objects or
    // holds privileges in it.
    for (const std::string& role : roles_) admin->execute("DROP ROLE IF EXISTS " + role);
  } catch (const std::exception& e) {
    std::cerr << "No se pudo borrar la base de datos de prueba " << name_ << ": " << e.what() << '\n';
  }
}

std::unique_ptr<db::Connection> ScratchDatabase::openWritable() const {
  return db::Connection::open(url_, db::Access::ReadWrite);
}

std::unique_ptr<db::Connection> ScratchDatabase::openReadOnly() const {
  return db::Connection::open(url_, db::Access::ReadOnly);
}

std::string ScratchDatabase::urlAs(std::string_view user, std::string_view password) const {
  if (engine_ == db::Engine::SQLite) return url_;
  const auto [start, end] = authority(url_);
  const std::string hostPart = url_.substr(start, end - start);
  // The last "@" ends the old credentials, which are dropped; without one the whole authority is
  // the host.
  const std::size_t at = hostPart.rfind('@');
  const std::string host = at == std::string::npos ? hostPart : hostPart.substr(at + 1);
  return url_.substr(0, start) + percentEncode(user) + ":" + percentEncode(password) + "@" + host + url_.substr(end);
}

void ScratchDatabase::dropRoleAtEnd(std::string role) {
  // The destructor puts the role unquoted into DROP ROLE, so the name is checked here, where the
  // test can still see the exception: "lector_1" passes, "Lector" does not.
  const bool plain =
      !role.empty() && role.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
  if (!plain) throw std::invalid_argument("Nombre de rol no válido: " + role);
  roles_.push_back(std::move(role));
}

void EngineTest::SetUp() {
  // GTEST_SKIP returns from the function it stands in, so the macro has to be in SetUp itself.
  // After a skip scratch_ stays null and the test body does not run.
  KELVO_REQUIRE_ENGINE(GetParam());
  scratch_ = std::make_unique<ScratchDatabase>(GetParam());
}

}  // namespace kelvo::test
