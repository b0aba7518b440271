/*
 * Holds the part of the driver that both engines share: choosing an engine by URL, moving values
 * in and out of statements, wording errors and lending pooled statements. borrow takes a free
 * statement or prepares one, and giveBack returns it when the loan ends. The pool's lent count
 * links the two, and a connection with loans out is not reusable. A loan holds its pool weakly, so
 * it can outlive the connection.
 */
#include "platform/db/Driver.h"

#include <atomic>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/db/StatementPool.h"
#include "platform/db/postgres/PostgresDriver.h"
#include "platform/db/sqlite/SqliteDriver.h"

namespace kelvo::db {

void Statement::readValue(int col, rt::FieldType type, rt::Value& into) {
  // Asked first because the getters read NULL as zero or empty text, which would hide the
  // difference.
  if (isNull(col)) {
    into = std::monostate{};
    return;
  }
  switch (type) {
    case rt::FieldType::CString:
    case rt::FieldType::String:
      into = getText(col);
      return;
    case rt::FieldType::Real:
    case rt::FieldType::Decimal:
      into = getReal(col);
      return;
    case rt::FieldType::Date:
      into = static_cast<std::int64_t>(getDate(col));
      return;
    default:
      into = getInt(col);
  }
}

namespace {

// The engines' texts a person meets most, said in Spanish; the engine's own text follows.
std::string_view spanishFor(std::string_view engineText) {
  static constexpr std::pair<std::string_view, std::string_view> kKnown[] = {
    { "file is not a database", "el archivo no es una base de datos SQLite" },
    { "Connection refused", "el servidor rechazó la conexión (¿está en marcha y atiende en ese puerto?)" },
    { "password authentication failed", "el usuario o la contraseña de la base de datos no son válidos" },
    { "authentication failed", "el usuario o la contraseña de la base de datos no son válidos" },
    { "no password supplied", "falta la contraseña de la base de datos" },
    { "could not translate host name", "no se encuentra el servidor de la base de datos" },
    { "timeout expired", "el servidor no respondió a tiempo" },
  };
  // The first entry found anywhere in the text wins, and case matters. The views returned point at
  // literals, so they stay valid.
  for (auto [english, spanish] : kKnown)
    if (engineText.find(english) != std::string_view::npos) return spanish;
  return {};
}

// Message "M" with engine text "timeout expired" gives "M: el servidor no respondió a tiempo
// (timeout expired)"; an unknown text gives "M: " and the text itself.
std::string describe(const std::string& message, const std::string& engineText) {
  if (engineText.empty()) return message;
  const std::string_view spanish = spanishFor(engineText);
  if (spanish.empty()) return message + ": " + engineText;
  return message + ": " + std::string(spanish) + " (" + engineText + ")";
}

}  // namespace

// The base is built first, so describe reads engineText before it is moved into the member.
Error::Error(const std::string& message, std::string engineText, Flags flags)
    : std::runtime_error(describe(message, engineText)), engineText_(std::move(engineText)), flags_(flags) {}

void Statement::bindValue(int param, const rt::Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          bindNull(param);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          bindInt(param, v);
        } else if constexpr (std::is_same_v<T, double>) {
          bindReal(param, v);
        } else {
          bindText(param, v);
        }
      },
      value);
}

Connection::Connection() : pool_(std::make_shared<StatementPool>(kPoolSize)) {
  static std::atomic<std::uint64_t> next{ 0 };
  // Atomic because connections may be opened on several threads. The first serial is 1.
  serial_ = ++next;
}

PooledStatement Connection::borrow(const std::string& sql, ReadHint hint) {
  PooledStatement loan;
  loan.key_ = StatementPool::keyOf(sql, hint);
  loan.st_ = pool_->take(loan.key_);
  if (!loan.st_) {
    loan.st_ = prepare(sql, hint);
    ++pool_->counts.prepared;
  }
  // Set only once a statement is in hand: if prepare throws, the loan is still empty and lent is
  // unchanged.
  loan.pool_ = pool_;
  ++pool_->lent;
  return loan;
}

Connection::PoolCounts Connection::poolCounts() const {
  PoolCounts c = pool_->counts;
  c.free = pool_->size();
  return c;
}

PooledStatement& PooledStatement::operator=(PooledStatement&& other) noexcept {
  if (this != &other) {
    // The statement held until now goes back under its own key before the members are overwritten.
    // The source is left without a statement, so its destructor returns nothing.
    giveBack();
    pool_ = std::move(other.pool_);
    key_ = std::move(other.key_);
    st_ = std::move(other.st_);
  }
  return *this;
}

void PooledStatement::giveBack() noexcept {
  // An empty loan stops here, which makes a second call, or the destructor after an explicit one,
  // harmless.
  if (!st_) return;
  // The lock fails once the connection's pool is gone; the statement is then just freed.
  if (auto pool = pool_.lock()) {
    --pool->lent;
    pool->put(std::move(key_), std::move(st_));
  } else
    st_.reset();
  pool_.reset();
  key_.clear();
}

// Loans are checked first, so the driver is not asked while one is out. Statements obtained
// straight from prepare are not in this count.
bool Connection::reusable() { return pool_->lent == 0 && idleAndSound(); }

void startEngines() { sqlite::start(); }

std::unique_ptr<Connection> Connection::open(std::string_view url, Access access) {
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return postgres::open(url, access);
  }
  // Drops the 7 characters of "sqlite:", so "sqlite:data.db" opens "data.db". The empty check
  // comes after, so a bare "sqlite:" is refused too.
  if (url.starts_with("sqlite:")) url.remove_prefix(7);
  if (url.empty()) throw Error("No se indicó la base de datos que abrir");
  // "mysql://...", "odbc://...": a scheme we do not speak, not a file to look for.
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos && scheme > 0 &&
                                           url.substr(0, scheme).find_first_of("/\\.") == std::string_view::npos)
    throw Error("No se admite el tipo de base de datos «" + std::string(url.substr(0, scheme)) +
                "»: indique una ruta, sqlite:RUTA o postgresql://...");
  return sqlite::open(url, access);
}

}  // namespace kelvo::db
