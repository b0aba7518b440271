/*
 * Turns pairs of field name and value into one INSERT, and keeps the errors that managers report
 * so that a test can count and read them.
 */
#pragma once
// Writing fixture rows through the declarations: columns by field name, values bound by
// the field's type (a day number binds as a date).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/KeySql.h"
#include "platform/db/Driver.h"
#include "platform/dt40/Declarations.h"

namespace kelvo::dt40::testing {

using Row = std::vector<std::pair<std::string, rt::Value>>;

// The ASSERTs leave only this function, so the caller runs on without the row. The row needs at
// least one field; columns not named take their defaults.
inline void insertRow(db::Connection& w, std::string_view prefix, const Row& row) {
  const TableDecl* t = findTable(prefix);
  ASSERT_NE(t, nullptr) << prefix;
  std::string cols, marks;
  std::vector<classlib::Bound> binds;
  for (const auto& [name, value] : row) {
    const FieldDecl* f = t->findField(name);
    ASSERT_NE(f, nullptr) << prefix << ":" << name;
    cols += (cols.empty() ? "" : ", ") + f->name;
    marks += marks.empty() ? "?" : ", ?";
    binds.push_back({ f->type, value });
  }
  auto st = w.prepare("INSERT INTO " + t->sqlName + " (" + cols + ") VALUES (" + marks + ")");
  classlib::bindAll(*st, binds);
  // Runs the INSERT; a row the database refuses throws db::Error from here.
  st->step();
}

class RecordingErrors : public classlib::ErrorClass {
 public:
  struct Report {
    std::string text, table;
  };
  int TakeFileError(std::string_view text, std::string_view table) override {
    // Copied, since the views need not outlive the call.
    reports.push_back({ std::string(text), std::string(table) });
    return 0;
  }
  std::vector<Report> reports;
};

}  // namespace kelvo::dt40::testing
