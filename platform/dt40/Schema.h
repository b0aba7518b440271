#pragma once
// The SQL schema made from the declarations, for SQLite and PostgreSQL.
//
// Columns: CSTRING(n) -> VARCHAR(n-1), STRING(n) -> VARCHAR(n), DATE -> DATE (PostgreSQL) or
// TEXT holding 'YYYY-MM-DD' (SQLite), REAL -> DOUBLE PRECISION / REAL, BYTE/SHORT -> SMALLINT,
// LONG/TIME -> INTEGER. Text and numbers are NOT NULL (empty text, 0); a date is NULL for
// "no date". PostgreSQL text columns use COLLATE "C", so keys order by code point as the
// buffers compare and as SQLite does. One index per key, UNIQUE for unique keys, named
// after the key ("MSILLAVE6"); nullable (date) components sort NULLS FIRST on both engines.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::dt40 {

// The CREATE TABLE / CREATE INDEX statements, in order.
std::vector<std::string> schemaStatements(db::Engine engine);
// The same as one script, statements ended by ";\n".
std::string schemaSql(db::Engine engine);
// Creates every table and index (IF NOT EXISTS) in one transaction; throws db::Error.
void createSchema(db::Connection& conn);

// PostgreSQL only (db::Error on SQLite): makes `role` the read-only login the module is meant
// to connect as, in the connection's database:
//   LOGIN with the given password (created, or its password reset when it exists);
//   CONNECT on the database, USAGE on schema public, SELECT on the module's tables and nothing
//   else on them; TEMPORARY on the database revoked from PUBLIC and from the role; CREATE on
//   schema public revoked from PUBLIC; default_transaction_read_only = on for the role.
// The role name must be a plain identifier (letters, digits, '_', not starting with a digit).
void grantReadOnlyRole(db::Connection& conn, std::string_view role, std::string_view password);

}  // namespace kelvo::dt40
