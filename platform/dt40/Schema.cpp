/*
 * Turns the table declarations into CREATE TABLE and CREATE INDEX statements for SQLite or
 * PostgreSQL, and sets up a PostgreSQL login role that may only read those tables.
 * schemaStatements is the single source of the DDL: schemaSql joins it into a script and
 * createSchema executes it in one transaction. grantReadOnlyRole names the tables in its grants,
 * so they must already exist when it runs.
 */
#include "platform/dt40/Schema.h"

#include <cctype>
#include <string>

#include "platform/dt40/Declarations.h"

namespace kelvo::dt40 {
namespace {

using db::Engine;
using rt::FieldType;

// Date is the one type whose column accepts NULL; the others are NOT NULL with an empty or zero
// default. Where PostgreSQL enforces a range through the column type, SQLite gets a CHECK instead.
std::string columnSql(const FieldDecl& f, Engine engine) {
  const bool pg = engine == Engine::PostgreSQL;
  const std::string& n = f.name;
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String: {
      const int chars = rt::textChars(f.type, f.size);
      std::string c = n + " VARCHAR(" + std::to_string(chars) + ")";
      // The "C" collation compares bytes, as SQLite does by default, so text keys sort alike on
      // both engines whatever the server's locale.
      if (pg) return c + " COLLATE \"C\" NOT NULL DEFAULT ''";
      // SQLite does not enforce a VARCHAR length; the check keeps both engines alike.
      return c + " NOT NULL DEFAULT '' CHECK (length(" + n + ") <= " + std::to_string(chars) + ")";
    }
    case FieldType::Date:
      if (pg) return n + " DATE";
      // The fixed year-month-day shape makes text order equal date order: '2024-01-31' sorts
      // before '2024-02-01'.
      return n + " TEXT CHECK (" + n + " IS NULL OR " + n + " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')";
    case FieldType::Real:
      return n + (pg ? " DOUBLE PRECISION" : " REAL") + " NOT NULL DEFAULT 0";
    // PostgreSQL has no unsigned one-byte integer, so both engines need the range check here.
    case FieldType::Byte:
      return n + " SMALLINT NOT NULL DEFAULT 0 CHECK (" + n + " BETWEEN 0 AND 255)";
    case FieldType::Short:
      if (pg) return n + " SMALLINT NOT NULL DEFAULT 0";
      return n + " SMALLINT NOT NULL DEFAULT 0 CHECK (" + n + " BETWEEN -32768 AND 32767)";
    case FieldType::Long:
    case FieldType::Time:
      if (pg) return n + " INTEGER NOT NULL DEFAULT 0";
      return n + " INTEGER NOT NULL DEFAULT 0 CHECK (" + n + " BETWEEN -2147483648 AND 2147483647)";
    // A size of 5 with 2 places gives NUMERIC(9,2).
    case FieldType::Decimal:
      return n + " NUMERIC(" + std::to_string(2 * f.size - 1) + "," + std::to_string(f.places) + ") NOT NULL DEFAULT 0";
  }
  return n;
}

// Doubles embedded quotes: a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// 63 is PostgreSQL's usual identifier length limit; longer names would be cut short. The casts
// matter because the ctype functions are undefined for negative char values.
bool plainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 63) return false;
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

// Each table precedes its own indexes. Aliases are skipped because they share another table's
// storage. IF NOT EXISTS allows repeated runs, but an existing table is left as it is, even if its
// declaration has changed.
std::vector<std::string> schemaStatements(Engine engine) {
  std::vector<std::string> out;
  for (const auto& t : tables()) {
    if (t.isAlias()) continue;
    std::string create = "CREATE TABLE IF NOT EXISTS " + t.sqlName + " (";
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      if (i) create += ", ";
      create += columnSql(t.fields[i], engine);
    }
    out.push_back(create + ")");
    for (const auto& k : t.keys) {
      // The index is named by the key's local name alone, so that name must be unique across all
      // tables: a second index of the same name would be silently skipped.
      std::string index = std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                          std::string(k.localName()) + " ON " + t.sqlName + " (";
      for (std::size_t i = 0; i < k.columns.size(); ++i) {
        const FieldDecl& f = t.fields[k.columns[i]];
        if (i) index += ", ";
        index += f.name;
        // SQLite sorts NULL first already; PostgreSQL must be told, to match ORDER BY.
        if (engine == Engine::PostgreSQL && f.type == FieldType::Date) index += " NULLS FIRST";
      }
      out.push_back(index + ")");
    }
  }
  return out;
}

std::string schemaSql(Engine engine) {
  std::string out;
  for (const auto& s : schemaStatements(engine)) out += s + ";\n";
  return out;
}

// With one transaction, a failing statement leaves no partial schema behind.
void createSchema(db::Connection& conn) {
  conn.begin();
  try {
    for (const auto& s : schemaStatements(conn.engine())) conn.execute(s);
    conn.commit();
  } catch (...) {
    // A failed rollback is swallowed so that the rethrow below reports the original error.
    try {
      conn.rollback();
    } catch (...) {
    }
    throw;
  }
}

void grantReadOnlyRole(db::Connection& conn, std::string_view role, std::string_view password) {
  if (conn.engine() != Engine::PostgreSQL) throw db::Error("El rol de solo lectura solo existe en PostgreSQL");
  if (!plainIdentifier(role))
    throw db::Error("Nombre de rol no válido: use letras, dígitos y '_', sin empezar por un dígito");
  if (password.empty()) throw db::Error("La contraseña del rol no puede estar vacía");

  // Quoting preserves case, which matches the exact comparison with rolname below.
  const std::string r = quoteIdentifier(role);
  const std::string pw = conn.quoteLiteral(password);  // refuses NUL; utility statements take no parameters

  std::string database;
  bool exists = false;
  {
    auto q = conn.prepare("SELECT current_database()");
    if (q->step()) database = q->getText(0);
    // CREATE ROLE has no IF NOT EXISTS, so this decides between CREATE and ALTER.
    auto e = conn.prepare("SELECT 1 FROM pg_roles WHERE rolname = ?");
    e->bindText(1, role);
    exists = e->step();
  }
  const std::string dbName = quoteIdentifier(database);

  std::string tableList;
  for (const auto& t : tables()) {
    if (t.isAlias()) continue;
    if (!tableList.empty()) tableList += ", ";
    tableList += t.sqlName;
  }

  // Spelled out in full so that ALTER also strips these attributes from an existing role.
  const std::string attributes = " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS NOINHERIT";
  // Order matters: the role's direct privileges are revoked before the few needed ones are
  // granted. PUBLIC is revoked too, because every role holds what PUBLIC holds, and that affects
  // other users of this database. The final read-only setting is a session default that can be
  // changed, so the restriction rests on the grants.
  const std::vector<std::string> statements = {
    (exists ? "ALTER ROLE " : "CREATE ROLE ") + r + attributes + " PASSWORD " + pw,
    "REVOKE ALL ON DATABASE " + dbName + " FROM " + r,
    "GRANT CONNECT ON DATABASE " + dbName + " TO " + r,
    "REVOKE TEMPORARY ON DATABASE " + dbName + " FROM PUBLIC",
    "REVOKE TEMPORARY ON DATABASE " + dbName + " FROM " + r,
    "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
    "REVOKE ALL ON SCHEMA public FROM " + r,
    "GRANT USAGE ON SCHEMA public TO " + r,
    "REVOKE ALL ON ALL TABLES IN SCHEMA public FROM " + r,
    "REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM " + r,
    "REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON " + tableList + " FROM PUBLIC",
    "GRANT SELECT ON " + tableList + " TO " + r,
    "ALTER ROLE " + r + " SET default_transaction_read_only = on",
  };
  // The role and its privileges take effect together or not at all.
  conn.begin();
  try {
    for (const auto& s : statements) conn.execute(s);
    conn.commit();
  } catch (...) {
    try {
      conn.rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace kelvo::dt40
