/*
 * Creates the schema on each engine and reads it back from the engine's own catalogue, to compare
 * columns and indexes with the declarations. The two engines describe types and names differently,
 * so helpers bring both to one form first: upper-case names and a type with its length. A last
 * test writes rows that must be refused, because a catalogue does not show whether a limit is
 * enforced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/runtime/Date.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::dt40 {
namespace {

using rt::FieldType;

std::string lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// What each column must be, as the engine reports it.
struct Column {
  std::string name, type;
  bool nullable;
};

// The terminator of a CString takes no room in the column, so size 13 becomes a length of 12,
// while a String keeps its full size. Only a date may be null, as it has no blank value to store;
// the other types are NOT NULL. PostgreSQL has no one-byte integer, so Byte shares smallint with
// Short.
Column expected(const FieldDecl& f, db::Engine engine) {
  const bool pg = engine == db::Engine::PostgreSQL;
  switch (f.type) {
    case FieldType::CString:
      return { f.name, (pg ? "character varying(" : "VARCHAR(") + std::to_string(f.size - 1) + ")", false };
    case FieldType::String:
      return { f.name, (pg ? "character varying(" : "VARCHAR(") + std::to_string(f.size) + ")", false };
    case FieldType::Date:
      return { f.name, pg ? "date" : "TEXT", true };
    case FieldType::Real:
      return { f.name, pg ? "double precision" : "REAL", false };
    case FieldType::Byte:
    case FieldType::Short:
      return { f.name, pg ? "smallint" : "SMALLINT", false };
    default:
      return { f.name, pg ? "integer" : "INTEGER", false };
  }
}

std::vector<Column> actualColumns(db::Connection& c, const std::string& table) {
  std::vector<Column> out;
  if (c.engine() == db::Engine::SQLite) {
    auto st = c.prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid");
    st->bindText(1, table);
    while (st->step()) out.push_back({ st->getText(0), st->getText(1), st->getInt(2) == 0 });
  } else {
    auto st = c.prepare(
        "SELECT column_name, data_type, character_maximum_length, is_nullable, collation_name "
        "FROM information_schema.columns WHERE table_schema = 'public' AND table_name = ? ORDER BY ordinal_position");
    // PostgreSQL folds unquoted names to lower case, so the catalogue is asked in lower case and
    // its answers are turned back to upper case.
    st->bindText(1, lower(table));
    while (st->step()) {
      std::string type = st->getText(1);
      if (!st->isNull(2)) type += "(" + st->getText(2) + ")";
      // Collation C compares bytes, as SQLite does by default, so keys sort alike on both engines.
      // Any other collation is added to the type and makes the comparison fail.
      if (type.rfind("character varying", 0) == 0 && st->getText(4) != "C") type += " without collation C";
      out.push_back({ rt::upper(st->getText(0)), type, st->getText(3) == "YES" });
    }
  }
  return out;
}

// index name -> (unique, columns in order)
std::map<std::string, std::pair<bool, std::vector<std::string>>> actualIndexes(db::Connection& c,
                                                                               const std::string& table) {
  std::map<std::string, std::pair<bool, std::vector<std::string>>> out;
  if (c.engine() == db::Engine::SQLite) {
    auto list = c.prepare("SELECT name, \"unique\" FROM pragma_index_list(?)");
    list->bindText(1, table);
    while (list->step()) {
      std::string name = list->getText(0);
      bool unique = list->getInt(1) != 0;
      std::vector<std::string> cols;
      auto info = c.prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
      info->bindText(1, name);
      while (info->step()) cols.push_back(info->getText(0));
      out[rt::upper(name)] = { unique, cols };
    }
  } else {
    // An index lists its columns as an array of column numbers. WITH ORDINALITY keeps each one's
    // place in that array, without which the components would come back in no certain order.
    auto st = c.prepare(
        "SELECT i.relname, ix.indisunique, a.attname FROM pg_class t "
        "JOIN pg_index ix ON ix.indrelid = t.oid JOIN pg_class i ON i.oid = ix.indexrelid "
        "JOIN LATERAL unnest(ix.indkey) WITH ORDINALITY AS k(attnum, ord) ON true "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
        "WHERE t.relname = ? AND t.relkind = 'r' ORDER BY i.relname, k.ord");
    st->bindText(1, lower(table));
    while (st->step()) {
      // There is one row per index column, so the entry is made at the first and the later ones
      // add to it.
      auto& entry = out[rt::upper(st->getText(0))];
      entry.first = st->getText(1) == "t" || st->getText(1) == "true" || st->getInt(1) == 1;
      entry.second.push_back(rt::upper(st->getText(2)));
    }
  }
  return out;
}

class SchemaTest : public kelvo::test::EngineTest {};

TEST_P(SchemaTest, theTablesHoldTheDeclaredColumnsInOrder) {
  auto w = scratch().openWritable();
  createSchema(*w);
  for (const auto& t : tables()) {
    if (t.isAlias()) continue;
    auto actual = actualColumns(*w, t.sqlName);
    // Has to stop the test on a difference, since the loop uses one index for both lists.
    ASSERT_EQ(actual.size(), t.fields.size()) << t.sqlName;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      Column e = expected(t.fields[i], engine());
      EXPECT_EQ(actual[i].name, e.name) << t.sqlName;
      EXPECT_EQ(actual[i].type, e.type) << t.sqlName << "." << e.name;
      EXPECT_EQ(actual[i].nullable, e.nullable) << t.sqlName << "." << e.name;
    }
  }
}

TEST_P(SchemaTest, everyKeyHasItsUniqueIndexOnItsComponentsInOrder) {
  auto w = scratch().openWritable();
  createSchema(*w);
  for (const auto& t : tables()) {
    if (t.isAlias()) continue;
    auto indexes = actualIndexes(*w, t.sqlName);
    // Catches an index that no key declares, including one the engine adds by itself for a
    // constraint.
    EXPECT_EQ(indexes.size(), t.keys.size()) << t.sqlName;
    for (const auto& k : t.keys) {
      auto it = indexes.find(std::string(k.localName()));
      ASSERT_NE(it, indexes.end()) << k.name;
      // Follows the declaration: a key declared as not unique must have an index that allows
      // duplicates.
      EXPECT_EQ(it->second.first, k.unique) << k.name;
      EXPECT_EQ(it->second.second, k.components) << k.name;
    }
  }
}

TEST_P(SchemaTest, theSchemaRefusesRowsTheBuffersCouldNotHold) {
  auto w = scratch().openWritable();
  createSchema(*w);
  createSchema(*w);  // a second run changes nothing and does not fail
  testing::insertRow(*w, "MSI", { { "NRO_MAQUINA", std::string("M1") }, { "PERIOD", std::string("P1") } });
  struct Case {
    const char* what;
    const char* table;
    testing::Row row;
  };
  // Each limit needs a rule of its own in some engine: SQLite does not enforce the length in
  // VARCHAR(12), and 256 fits a smallint without trouble though not a byte.
  const std::vector<Case> cases = {
    { "a duplicate key", "MSI", { { "NRO_MAQUINA", std::string("M1") }, { "PERIOD", std::string("P1") } } },
    { "13 characters in CSTRING(13)", "MSI", { { "NRO_MAQUINA", std::string("ABCDEFGHIJKLM") } } },
    { "a BYTE above 255", "DTR", { { "INDICE", std::string("01") }, { "IND_CIA", std::int64_t{ 256 } } } },
  };
  for (const auto& c : cases) {
    EXPECT_THROW(testing::insertRow(*w, c.table, c.row), db::Error) << c.what;
  }
  // Just the first row was stored; the two refused for MSI left nothing behind.
  auto count = w->prepare("SELECT COUNT(*) FROM MSI");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 1);
  EXPECT_EQ(schemaSql(engine()).find("A_MAQ"), std::string::npos) << "A_MAQ has no table of its own";
}

KELVO_INSTANTIATE_ENGINES(SchemaTest);

}  // namespace
}  // namespace kelvo::dt40
