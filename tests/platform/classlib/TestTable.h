/*
 * Gives tests a four-column table in three matching shapes: a C++ record, the declaration with its
 * two keys, and the SQL that creates and fills it on either engine. A test creates the table and
 * inserts rows over a writable connection, then reads through a source that opens the same
 * database read-only. The record reference ties one buffer to the declaration and the accessors.
 * Column order must agree in the record, the declaration and the accessors.
 */
#pragma once
// A small table of its own for the class library's tests: codes with trailing blanks and
// dates that may be missing, declared like the data module declares its tables.

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/FileManager.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/Record.h"
#include "platform/classlib/TableDecl.h"
#include "platform/db/Driver.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib::testing {

struct TRecord {
  rt::CString<6> CODE;
  rt::Date DAY = 0;
  rt::Long N = 0;
  rt::Byte FLAG = 0;
};

// The numbers in a key are positions in the field list from 0, not the field numbers, which start
// at 1: CODE and N are { 0, 2 }. The static keeps one address for the references tRef makes.
inline const TableDecl& tDecl() {
  static const TableDecl decl = [] {
    TableDecl t{ "T",
                 "T",
                 { { 1, "CODE", rt::FieldType::CString, 6, 0 },
                   { 2, "DAY", rt::FieldType::Date, 4, 0 },
                   { 3, "N", rt::FieldType::Long, 4, 0 },
                   { 4, "FLAG", rt::FieldType::Byte, 1, 0 } },
                 { { "T:TLLAVE", { "CODE", "N" }, true, { 0, 2 } },
                   { "T:TLLAVE2", { "DAY", "CODE", "N" }, true, { 1, 0, 2 } } } };
    return t;
  }();
  return decl;
}

inline constexpr FieldAccessor tFields[] = {
  accessorOf<TRecord, &TRecord::CODE>(),
  accessorOf<TRecord, &TRecord::DAY>(),
  accessorOf<TRecord, &TRecord::N>(),
  accessorOf<TRecord, &TRecord::FLAG>(),
};

// Refers to the caller's record without copying it; the lambda blanks it by assigning a fresh one.
inline RecordRef tRef(TRecord& r) {
  return RecordRef(&tDecl(), &r, tFields, [](void* p) { *static_cast<TRecord*>(p) = TRecord{}; });
}

// The "C" collation makes PostgreSQL compare codes by bytes, as SQLite does by default, so both
// sort keys alike. DAY alone accepts NULL.
inline void createT(db::Connection& w) {
  const bool pg = w.engine() == db::Engine::PostgreSQL;
  w.execute(std::string("CREATE TABLE T (CODE VARCHAR(5) ") + (pg ? "COLLATE \"C\" " : "") +
            "NOT NULL DEFAULT '', DAY " + (pg ? "DATE" : "TEXT") +
            ", N INTEGER NOT NULL DEFAULT 0, FLAG INTEGER NOT NULL DEFAULT 0)");
}

inline void insertT(db::Connection& w, const std::string& code, rt::Date day, int n, int flag = 0) {
  auto st = w.prepare("INSERT INTO T (CODE, DAY, N, FLAG) VALUES (?, ?, ?, ?)");
  st->bindText(1, code);
  st->bindDate(2, day);
  st->bindInt(3, n);
  st->bindInt(4, flag);
  st->step();
}

class RecordingErrors : public ErrorClass {
 public:
  struct Report {
    std::string text, table;
  };
  // Copies both texts, as the views need not outlive the call.
  int TakeFileError(std::string_view text, std::string_view table) override {
    reports.push_back({ std::string(text), std::string(table) });
    return answer;
  }
  std::vector<Report> reports;
  int answer = Level::Benign;
};

// Opens the given URL read-only on first use, as the data module does per thread.
class UrlSource : public ConnectionSource {
 public:
  explicit UrlSource(std::string url) : url_(std::move(url)) {}
  db::Connection& connection() override {
    if (!conn_) conn_ = db::Connection::open(url_, db::Access::ReadOnly);
    return *conn_;
  }
  // The next connection() opens the URL again; references handed out before are dead.
  void connectionLost() override { conn_.reset(); }

 private:
  std::string url_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kelvo::classlib::testing
