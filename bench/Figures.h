#pragma once
// What the benchmark prints: each figure with the target it is held to, and the two shapes
// the raw side writes a page in.

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "bench/ListSide.h"
#include "bench/Raw.h"

namespace kelvo::bench {

// Open15: the list's first page, ≤ 1.5× SQL (and what paging is held to); FirstPage12: ≤ 1.2×
// that first page; TopWalk12: a walk of pages at depth, ≤ 1.2× the same walk from the top in
// `base`; Raw15: ≤ 1.5× SQL; Base15: ≤ 1.5× the list figure in `base`.
enum class Target { None, Open15, FirstPage12, TopWalk12, Raw15, Base15 };

struct Figure {
  std::string name;
  PairTimes t;
  Target target = Target::None;
  bool listOnlyInfo = false;  // no list figure (a raw-only reference)
  double base = 0;            // Base15, FirstPage12, TopWalk12: the list's own figure it is held to
};

// A raw page: the driving table paged first (its index in key order, LIMIT) with the
// catalogues joined to those rows only, or one plain join with the LIMIT at the end.
enum class Shape { Paged, Joined };

// `table` as A with `joins`, the rows of `where` in `order`, `limit` of them.
inline std::string pageSql(Shape shape, const std::string& table, const std::string& columns, const std::string& joins,
                           const std::string& where, const std::string& order, const std::string& limit) {
  if (shape == Shape::Joined) return "SELECT A.*" + columns + " FROM " + table + " A" + joins + where + order + limit;
  return "SELECT A.*" + columns + " FROM (SELECT * FROM " + table + " A" + where + order + limit + ") A" + joins +
         order;
}

// " LIMIT rows".
inline std::string limit(std::size_t rows) { return " LIMIT " + std::to_string(rows); }

// The faster of a page's two shapes on this engine (`page` writes each), both checked to
// read the same rows with `params`; which one and both times go into `notes` under `name`.
std::string fasterShape(RawDb& raw, const std::string& name, const std::function<std::string(Shape)>& page,
                        const std::vector<std::string>& params, std::vector<std::string>& notes);

// Throws when a window and the raw side did not read the same rows (`what` says where).
void expectSameRows(bool same, const std::string& what);

// A module window's main list opened alone (ListSide::windowListOpen) to its first page,
// checked first to show `rows` rows led by `firstCell` as the raw side reads them, against
// `rawPage`, the raw first page.
Figure windowListFirstPage(const std::string& name, ListSide& list, ListSide::WindowList which, std::size_t rows,
                           const std::string& firstCell, int runs, const std::function<void()>& rawPage);

// `value` with `places` decimals and a decimal comma.
inline std::string decimal(double value, int places) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(places) << value;
  std::string s = out.str();
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Milliseconds as printed.
inline std::string ms(double value) { return decimal(value, value < 10 ? 3 : (value < 1000 ? 1 : 0)); }

}  // namespace kelvo::bench
