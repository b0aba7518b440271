#pragma once
// A list's declared totals: sums of view fields and a count of rows, over every row of the
// range that passes the list's check, stored into their variables each time the list
// refills. Summed by the database (one statement) when the check is all in the conditions,
// else row by row.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/classlib/KeySql.h"
#include "platform/classlib/ValueSource.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::classlib {

enum class Total { Sum, Count };

class ListTotals {
 public:
  struct Spec {
    Total kind;
    std::optional<ViewManager::FieldPos> field;  // Sum only
    ValueSource into;
  };
  // Runs `row` for each row of the range that passes the check, the row in the record
  // buffers; answers Level::Fatal when the pass failed.
  using RowPass = std::function<int(const std::function<void()>& row)>;
  // Called with true before the database sums and with false after.
  using Busy = std::function<void(bool)>;

  void Add(Spec spec) { specs_.push_back(std::move(spec)); }
  bool Empty() const { return specs_.empty(); }

  // The totals of the rows `arms` and `conditions` keep (see ViewManager::Query; when
  // `inDatabase`: the check is in them), into their variables. A total its variable cannot
  // hold is reported, not left stale.
  int Compute(ViewManager& view, std::span<const SqlFragment> arms, const SqlFragment& conditions, bool inDatabase,
              const RowPass& pass, const Busy& busy);
  bool InDatabase() const { return inDatabase_; }

  // The totals as their variables hold them now, to put back when a refill is stopped.
  struct Held {
    std::vector<rt::Value> values;
    bool inDatabase = false;
  };
  Held Hold() const;
  void Restore(const Held& held);

 private:
  std::vector<Spec> specs_;
  bool inDatabase_ = false;
};

}  // namespace kelvo::classlib
