#include "platform/db/Driver.h"

#include <atomic>
#include <type_traits>
#include <variant>

#include "platform/db/postgres/PostgresDriver.h"
#include "platform/db/sqlite/SqliteDriver.h"

namespace kelvo::db {

rt::Value Statement::getValue(int col, rt::FieldType type) {
  if (isNull(col)) return std::monostate{};
  switch (type) {
    case rt::FieldType::CString:
    case rt::FieldType::String:
      return getText(col);
    case rt::FieldType::Real:
    case rt::FieldType::Decimal:
      return getReal(col);
    case rt::FieldType::Date:
      return static_cast<std::int64_t>(getDate(col));
    default:
      return getInt(col);
  }
}

Error::Error(const std::string& message, std::string engineText, Flags flags)
    : std::runtime_error(engineText.empty() ? message : message + ": " + engineText),
      engineText_(std::move(engineText)),
      flags_(flags) {}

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

Connection::Connection() {
  static std::atomic<std::uint64_t> next{ 1 };
  serial_ = next.fetch_add(1);
}

std::unique_ptr<Connection> Connection::open(std::string_view url, Access access) {
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return postgres::open(url, access);
  }
  if (url.starts_with("sqlite:")) url.remove_prefix(7);
  if (url.empty()) throw Error("No se indicó la base de datos que abrir");
  return sqlite::open(url, access);
}

}  // namespace kelvo::db
