/*
 * Computes a list's totals in one of two ways and stores them through each spec's target. Compute
 * either has the view sum everything in one call or adds up row by row through the pass it is
 * given; both ways fill the same sums and count, so the storing code does not care which ran. Hold
 * and Restore let a caller save the stored values and the in-database flag before a refill and put
 * both back.
 */
#include "platform/classlib/ListTotals.h"

#include "platform/classlib/CheckSql.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/Record.h"

namespace kelvo::classlib {

int ListTotals::Compute(ViewManager& view, std::span<const SqlFragment> arms, const SqlFragment& conditions,
                        bool inDatabase, const RowPass& pass, const Busy& busy) {
  std::vector<double> sums(specs_.size(), 0.0);
  std::int64_t count = 0;
  // The view's Sum receives bare field numbers with no table, so one summed field outside table 0
  // sends the whole computation row by row.
  for (const Spec& t : specs_)
    if (t.kind == Total::Sum && t.field->table != 0) inDatabase = false;
  if (inDatabase) {
    std::vector<std::size_t> fields;
    for (const Spec& t : specs_)
      if (t.kind == Total::Sum) fields.push_back(t.field->field);
    std::vector<double> out;
    busy(true);
    const int r = view.Sum(arms, conditions, fields, out, count);
    // Switched off before the level is looked at, so a failed sum does not leave the busy state
    // on.
    busy(false);
    if (r == Level::Fatal) return r;
    std::size_t at = 0;
    // out holds one value per Sum spec, in spec order, while sums has a slot for every spec. With
    // Sum, Count, Sum, out[1] goes to sums[2].
    for (std::size_t i = 0; i < specs_.size(); ++i)
      if (specs_[i].kind == Total::Sum) sums[i] = out[at++];
  } else {
    const int r = pass([&] {
      ++count;
      for (std::size_t i = 0; i < specs_.size(); ++i) {
        const Spec& t = specs_[i];
        if (t.kind == Total::Sum) sums[i] += realOf(view.Table(t.field->table).Buffer().get(t.field->field));
      }
    });
    if (r == Level::Fatal) return r;
  }
  // Set only once the totals are known: a Fatal return above leaves the flag and the variables as
  // they were.
  inDatabase_ = inDatabase;
  for (std::size_t i = 0; i < specs_.size(); ++i) {
    const Spec& t = specs_[i];
    const bool stored = t.kind == Total::Sum ? t.into.set(sums[i]) : t.into.set(count);
    if (stored) continue;
    const std::string what = t.kind == Total::Sum ? "la suma de " + view.Table(t.field->table).Decl().prefix + ":" +
                                                        view.Table(t.field->table).Decl().fields[t.field->field].name
                                                  : std::string("la cuenta de filas");
    if (ErrorClass* e = view.Primary().Errors())
      e->ThrowMessage("El total (" + what +
                      ") no cabe en su campo: " + (t.kind == Total::Sum ? realText(sums[i]) : std::to_string(count)));
  }
  return Level::Benign;
}

ListTotals::Held ListTotals::Hold() const {
  Held h{ {}, inDatabase_ };
  for (const Spec& t : specs_) h.values.push_back(t.into.get());
  return h;
}

void ListTotals::Restore(const Held& held) {
  // Bounded by both sizes, as specs may have been added since Hold; those keep their present
  // value.
  for (std::size_t i = 0; i < specs_.size() && i < held.values.size(); ++i) specs_[i].into.set(held.values[i]);
  inDatabase_ = held.inDatabase;
}

}  // namespace kelvo::classlib
