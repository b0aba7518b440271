#pragma once
// The generator's output, table by table: each TableSource streams the rows of one table of the
// demo plant, as text in the form the database loader takes (ISO dates, plain numbers, nullopt
// for NULL). Sources are grouped into generation steps by the tables they describe together.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"
#include "tools/Model.h"

namespace kelvo::tools {

using Row = std::vector<std::optional<std::string>>;

// Well-formed UTF-8 (no stray or truncated sequences, no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// Fills one row, column after column, in the order of its source's columns.
class RowWriter {
 public:
  explicit RowWriter(Row& row) : row_(&row) {}
  RowWriter& text(std::string_view value);
  RowWriter& integer(std::int64_t value);
  RowWriter& real(double value);
  RowWriter& date(rt::Date value);  // 0 (no date) is NULL
  RowWriter& null();

 private:
  std::string& slot();
  Row* row_;
  std::size_t column_ = 0;
};

// The rows one unit of work (an equipment, a crew, a catalogue) gives.
class Rows {
 public:
  explicit Rows(std::size_t columns) : columns_(columns) {}
  RowWriter add();
  std::size_t size() const { return used_; }
  Row& operator[](std::size_t i) { return rows_[i]; }
  void clear() { used_ = 0; }

 private:
  std::size_t columns_;
  std::vector<Row> rows_;
  std::size_t used_ = 0;
};

class TableSource {
 public:
  // fill(unit, rows) adds the rows of unit 0 .. units-1 in turn.
  using Fill = std::function<void(std::size_t unit, Rows& rows)>;
  TableSource(std::string table, std::vector<std::string> columns, std::size_t units, Fill fill);

  const std::string& table() const { return table_; }                   // the table's prefix ("MSI")
  const std::vector<std::string>& columns() const { return columns_; }  // field names
  // The next row into `row` (resized to the columns); false when the table is complete.
  bool next(Row& row);

 private:
  std::string table_;
  std::vector<std::string> columns_;
  std::size_t units_;
  Fill fill_;
  Rows rows_;
  std::size_t unit_ = 0, position_ = 0;
};

struct GenerationStep {
  std::string name;  // shown while it runs ("Equipos y plan preventivo")
  std::vector<std::unique_ptr<TableSource>> tables;
};

// Every table of the demo database, in loading order (catalogues before what refers to them).
// A later step (demo users of the security service) will take its password from the caller,
// never from here.
std::vector<GenerationStep> demoSteps(std::shared_ptr<const Model> model);

}  // namespace kelvo::tools
