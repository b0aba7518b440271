#pragma once
// The raw side of the benchmark: the same rows read straight through the sqlite3 C API or
// libpq, with nothing in between — what the list layer is measured against. Every column of
// every row is read (SQLite by its stored type, PostgreSQL as the text libpq hands over), so
// neither side gets away with reading less.
//
// SQL takes `?` placeholders on both engines; parameters are text (dates as ISO text, which
// PostgreSQL turns into DATE from the column they are compared with).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::bench {

class RawDb {
 public:
  static std::unique_ptr<RawDb> open(db::Engine engine, const std::string& url);
  virtual ~RawDb() = default;

  // Prepares `sql`, runs it once and reads every row; answers the number of rows. Not for the
  // raw side of a list's figure: a list keeps its prepared statements (the connection's pool),
  // so the raw side runs a statement prepared once, outside the timing.
  virtual std::size_t once(const std::string& sql, const std::vector<std::string>& params) = 0;

  // A statement prepared once and run many times (paging, child lists, totals). `last`,
  // when given, gets the first three columns of the last row read (a keyset position; left
  // as it was when there is no row).
  using Handle = std::size_t;
  virtual Handle prepare(const std::string& sql) = 0;
  virtual std::size_t run(Handle statement, const std::vector<std::string>& params,
                          std::vector<std::string>* last = nullptr) = 0;

  // The first row's columns as text (NULL as ""); empty when there is no row. For setting up
  // the measurements (the key at a depth), not measured itself.
  virtual std::vector<std::string> firstRow(const std::string& sql, const std::vector<std::string>& params) = 0;
};

}  // namespace kelvo::bench
