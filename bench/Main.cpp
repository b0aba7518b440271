// kelvo_bench: the lists against the raw SQL query for the same rows, side by side in one
// run, on generated databases of 10,000 and 1,000,000 preventives, SQLite and (when a server
// is named) PostgreSQL. Prints each figure's median and its ratio to the raw query; the
// targets are reported, never asserted.
//
// Paging depths: rows 900,000 (MSI) and 4,500,000 (HMP) of the large databases, 9,000 and
// 45,000 of the small ones. Peak memory: the program runs itself once per database in a fresh
// process that browses (never holding a whole row set) and reports its VmHWM from
// /proc/self/status, so nothing the parent read counts.
//
//   kelvo_bench [--data DIR] [--runs N] [--engine sqlite|postgresql|all] [--size small|large|all]
//               [--only open,depth,locator,children,filter,totals,rowbyrow,location,offset,memory,windows,reference,
//                      history]
//
// PostgreSQL: KELVO_BENCH_PG_URL (or KELVO_TEST_PG_URL), an admin URL of a server where the
// databases kelvo_bench_small / kelvo_bench_large are made once and kept.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Data.h"
#include "bench/Figures.h"
#include "bench/Harness.h"
#include "bench/HistoryWindows.h"
#include "bench/ListSide.h"
#include "bench/Raw.h"
#include "bench/ReferenceWindows.h"
#include "bench/WindowSide.h"
#include "kelvo/data/Classifications.h"
#include "kelvo/launchers/ClassificationTexts.h"
#include "platform/db/Driver.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/DemoDb.h"
#include "tools/Summary.h"

namespace kelvo::bench {
namespace {

// ---- the raw SQL, written by hand for the rows each list shows. A page is written in two
// shapes and each engine gets the faster (measured before anything else, and said): the
// driving table paged first (its index in key order, LIMIT) with the catalogues joined to
// those rows only, or one plain join with the LIMIT at the end. Whole row sets and totals
// are plain queries.

const std::string kLimit = " LIMIT " + std::to_string(kPage);
const std::string kChildLimit = " LIMIT " + std::to_string(kChildPage);
const std::string kMsiAsc = " ORDER BY A.NRO_MAQUINA, A.PERIOD";
// Both columns turn round together, so this is the exact reverse of kMsiAsc. A page read before a
// key comes back nearest row first; its last row is the farthest back, and so is the key from
// which the next page back is read.
const std::string kMsiDesc = " ORDER BY A.NRO_MAQUINA DESC, A.PERIOD DESC";
// A missing date sorts first, as in the key (PostgreSQL's HMPLLAVE4 is F_MP NULLS FIRST).
const std::string kHmpAsc = " ORDER BY A.F_MP NULLS FIRST, A.NRO_MAQUINA, A.PERIOD";
// NULLS LAST has to be spelled out: PostgreSQL puts nulls first in a descending order by default,
// and the order would then no longer be the reverse of kHmpAsc.
const std::string kHmpDesc = " ORDER BY A.F_MP DESC NULLS LAST, A.NRO_MAQUINA DESC, A.PERIOD DESC";
// Both bounds belong to the range, and a row without a date matches neither. The condition needs
// the driving table under the alias A and takes its two dates as parameters, low then high. The
// constants below that are built from it must stay below it, since strings at this level are
// initialised in the order they are defined.
const std::string kDates = " WHERE A.F_MP BETWEEN ? AND ?";

// A page of preventives (MSI as A), then their period's and equipment's descriptions.
std::string msiPage(Shape shape, const std::string& where, const std::string& order) {
  // The joins are LEFT so that a preventive whose period or equipment is not in the catalogue
  // still takes its place on the page, with an empty description. With inner joins such rows would
  // vanish and the page would hold other rows than the list.
  return pageSql(shape, "MSI", ", T.DESCRIP, M.DESCRIPCION",
                 " LEFT JOIN TPE T ON T.PERIOD = A.PERIOD LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA", where,
                 order, kLimit);
}
// The same page with each catalogue matched as the lists match codes, trailing blanks not
// counting: the candidates between the trimmed code and the code with the key's width of
// blanks, the match decided without the blanks (on SQLite by the RTRIM collation, off the
// index). What that exactness costs the SQL itself, next to the plain join above.
std::string msiExactPage(Shape shape, db::Engine engine) {
  // Builds the match for one code column. For a PERIOD of "1M" and a width of 4, the range runs
  // from "1M" to "1M" plus four blanks, which an index on the catalogue can serve; `same` then
  // rejects whatever else falls between. The unary plus keeps SQLite from choosing an index for
  // that second test, so the range stays the way in.
  auto code = [&](const std::string& j, const std::string& field, std::size_t width) {
    const std::string k = j + "." + field, v = "A." + field;
    const std::string same =
        engine == db::Engine::SQLite ? "+" + k + " = +" + v + " COLLATE RTRIM" : "RTRIM(" + k + ") = RTRIM(" + v + ")";
    return "(" + k + " >= RTRIM(" + v + ") AND " + k + " <= " + v + " || '" + std::string(width, ' ') + "' AND " +
           same + ")";
  };
  // No condition and the same order and limit as the plain first page, so the two can be compared
  // row for row; measure() does that before timing them.
  return pageSql(
      shape, "MSI", ", T.DESCRIP, M.DESCRIPCION",
      " LEFT JOIN TPE T ON " + code("T", "PERIOD", 4) + " LEFT JOIN MAQ M ON " + code("M", "NRO_MAQUINA", 16), "",
      kMsiAsc, kLimit);
}
std::string hmpPage(Shape shape, const std::string& where, const std::string& order) {
  return pageSql(shape, "HMP", ", M.DESCRIPCION", " LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA", where, order,
                 kLimit);
}
// A child list of one preventive, joined to its catalogue.
std::string childPage(Shape shape, const std::string& table, const std::string& catalogue, const std::string& link,
                      const std::string& text, const std::string& order) {
  // `link` must be the name of the code column in both the child table and its catalogue, as
  // NMB_CUAD is for CUA and TCU. The two parameters are the equipment and then the period, the
  // order in which msiStart and msiSecond hold them.
  return pageSql(shape, table, ", T." + text, " LEFT JOIN " + catalogue + " T ON T." + link + " = A." + link,
                 " WHERE A.NRO_MAQUINA = ? AND A.PERIOD = ?", " ORDER BY " + order, kChildLimit);
}

// The page queries of one shape.
struct PageSql {
  // Every member is a std::string, which lets fastestShapes walk them through pointers to members.
  // A query added here must also be added to pageQueries and to the item list of fastestShapes, or
  // it stays empty in the chosen set.
  std::string first, msiNext, msiPrev, msiLast, locate, hmpFirst, hmpNext, hmpPrev, cua, ins, mat, dateFirst;
};

// The values are matched to the members of PageSql by position alone, and as all are strings a
// swapped pair would still compile. The next and previous pages compare whole keys: after ('M1',
// 'B') come ('M1', 'C') and ('M2', 'A') alike, so a page starts straight from its key with no rows
// counted off.
PageSql pageQueries(Shape shape) {
  return { msiPage(shape, "", kMsiAsc),
           msiPage(shape, " WHERE (A.NRO_MAQUINA, A.PERIOD) > (?, ?)", kMsiAsc),
           msiPage(shape, " WHERE (A.NRO_MAQUINA, A.PERIOD) < (?, ?)", kMsiDesc),
           msiPage(shape, "", kMsiDesc),
           msiPage(shape, " WHERE A.NRO_MAQUINA >= ?", kMsiAsc),
           hmpPage(shape, "", kHmpAsc),
           hmpPage(shape, " WHERE (A.F_MP, A.NRO_MAQUINA, A.PERIOD) > (?, ?, ?)", kHmpAsc),
           hmpPage(shape, " WHERE (A.F_MP, A.NRO_MAQUINA, A.PERIOD) < (?, ?, ?)", kHmpDesc),
           childPage(shape, "CUA", "TCU", "NMB_CUAD", "DESCRIP", "A.NMB_CUAD"),
           childPage(shape, "INS", "TIN", "NRO_INST", "INSTRUCCION", "A.SEC"),
           childPage(shape, "MAT", "TMA", "MATERIAL", "DESCRIPCION", "A.MATERIAL"),
           msiPage(shape, kDates, kMsiAsc) };
}

// The filtered list without a LIMIT: measure() takes its row count as the number of rows the list
// has to read in full.
const std::string kSqlDateAll =
    "SELECT A.*, T.DESCRIP, M.DESCRIPCION FROM MSI A LEFT JOIN TPE T ON T.PERIOD = A.PERIOD "
    "LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA" +
    kDates + kMsiAsc;
// Callers read the columns by position: the sum is column 0 and the count column 1.
const std::string kSqlDateSum = "SELECT SUM(A.UO_AP), COUNT(*) FROM MSI A" + kDates;
// Estimated hours are column 0 and real hours column 1. There is no LIMIT, so the sums cover all
// the crews of the preventive, even those beyond the child page.
const std::string kSqlCrewSum =
    "SELECT SUM(HORAS_EST), SUM(HORAS_REAL), COUNT(*) FROM CUA WHERE NRO_MAQUINA = ? AND PERIOD = ?";
// Ends in an open OFFSET: the caller appends the number of rows to skip, which is the wanted row
// less one. Row 900,000 is read with OFFSET 899999.
const std::string kSqlMsiOffset = "SELECT * FROM MSI A" + kMsiAsc + kLimit + " OFFSET ";
const std::string kSqlHmpOffset = "SELECT * FROM HMP A" + kHmpAsc + kLimit + " OFFSET ";

// `row` counts from 1, so 3,000 becomes OFFSET 2999 and the first row is OFFSET 0. `select` needs
// a complete ORDER BY of its own, since without one the row at a given offset is not defined.
std::string offsetSql(const std::string& select, std::int64_t row) {
  return select + " LIMIT 1 OFFSET " + std::to_string(row - 1);
}

// ---- output

std::string engineLabel(db::Engine e) { return e == db::Engine::SQLite ? "SQLite" : "PostgreSQL"; }
std::string sizeLabel(Size s) { return s == Size::Small ? "pequeña" : "grande"; }

// `applies` stays false when a figure has no target or nothing to be held against. printTable then
// leaves the target columns blank and counts the figure neither as met nor as missed.
struct Verdict {
  std::string target, measured, result;
  bool met = true, applies = false;
};

Verdict judge(const Figure& f, double firstPage) {
  Verdict v;
  auto verdict = [&](double ratio, double limit, const std::string& base) {
    v.applies = true;
    // A whole limit is printed without decimals and any other with one, so 1.5 reads as 1.5 and a
    // limit of 2 would read as 2.
    v.target = "≤ " + decimal(limit, limit == std::floor(limit) ? 0 : 1) + "× " + base;
    v.measured = decimal(ratio, 2) + "×";
    v.met = ratio <= limit;
    v.result = v.met ? "cumple" : "NO cumple (" + decimal(ratio / limit, 2) + "× el objetivo)";
  };
  switch (f.target) {
    case Target::Open15:
    case Target::Raw15:
      verdict(f.t.list / f.t.raw, 1.5, "SQL");
      break;
    case Target::FirstPage12: {
      // A figure's own base comes first, as for windows and other lists whose first page is not
      // that of the main list. When neither is known, as with --only locator, both are 0; the test
      // below then leaves the figure without a verdict instead of dividing by zero.
      const double base = f.base > 0 ? f.base : firstPage;
      if (base > 0) verdict(f.t.list / base, 1.2, "1ª página");
      break;
    }
    case Target::TopWalk12:
      if (f.base > 0) verdict(f.t.list / f.base, 1.2, "principio");
      break;
    case Target::Base15:
      if (f.base > 0) verdict(f.t.list / f.base, 1.5, "1ª página");
      break;
    case Target::None:
      break;
  }
  return v;
}

// One Summary gathers the results of all the datasets and of the memory comparison. `lines` holds
// the missed targets only, ready to be printed at the end.
struct Summary {
  std::vector<std::string> lines;
  int met = 0, missed = 0;
};

void printTable(const Dataset& d, const std::vector<Figure>& figures, Summary& summary) {
  std::cout << "\n"
            << engineLabel(d.engine) << " · base " << sizeLabel(d.size) << ": " << tools::groupedNumber(d.preventives)
            << " preventivos, " << tools::groupedNumber(d.history) << " mantenimientos (generada en "
            << tools::spanishSeconds(d.generatorSeconds) << " s"
            << (d.madeNow ? ", en esta ejecución" : ", guardada de antes") << ")\n";
  std::cout << std::left << std::setw(64) << "medida" << std::right << std::setw(11) << "lista ms" << std::setw(11)
            << "SQL ms" << std::setw(11) << "lista/SQL"
            << "   " << std::left << std::setw(19) << "objetivo" << std::setw(9) << "medido"
            << "resultado\n";
  // The list's own first page is what paging and the locator are held to.
  double firstPage = 0;
  // A pass of its own, because the base must be known before the first verdict is given. It stays
  // 0 when the group that opens the list was not run.
  for (const Figure& f : figures) {
    if (f.target == Target::Open15) firstPage = f.t.list;
  }
  for (const Figure& f : figures) {
    const Verdict v = judge(f, firstPage);
    // std::setw counts bytes: pad by characters so accents line up.
    auto pad = [](const std::string& s, std::size_t width) {
      std::size_t chars = 0;
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "página" takes
      // 7 bytes but counts as 6 characters, so it is padded to the same column as a word without
      // accents.
      for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
      return s + std::string(chars < width ? width - chars : 0, ' ');
    };
    // With listOnlyInfo there is no list time, only a raw one. The list column then shows a dash
    // and the ratio stays blank, as a ratio made from the 0 stored there would mean nothing.
    std::cout << pad(f.name, 64) << std::right << std::setw(11) << (f.listOnlyInfo ? "—" : ms(f.t.list))
              << std::setw(11) << ms(f.t.raw) << std::setw(11)
              << (f.listOnlyInfo ? "" : decimal(f.t.list / f.t.raw, 2) + "×") << "   " << pad(v.target, 19)
              << pad(v.measured, 9) << v.result << "\n";
    if (v.applies) {
      (v.met ? summary.met : summary.missed)++;
      if (!v.met) {
        summary.lines.push_back(engineLabel(d.engine) + " " + sizeLabel(d.size) + ": " + f.name + ": " + v.measured +
                                " (objetivo " + v.target + ")");
      }
    }
  }
}

// ---- one dataset

struct Options {
  std::string dataDir = "build-bench/data";
  int runs = 31;
  bool sqlite = true, postgres = true;
  bool small = true, large = true;
  std::vector<std::string> only;  // groups of figures to run (for profiling one); empty: all

  // With no --only every group runs, rowbyrow included. That group adds figures inside filter and
  // totals and is asked for nowhere else, so it has to be named along with one of them, as in
  // --only filter,rowbyrow.
  bool wants(const std::string& group) const {
    return only.empty() || std::find(only.begin(), only.end(), group) != only.end();
  }
};

// Groups of figures (--only): rowbyrow is the reference of the filter and totals checked row
// by row, the slowest figures by far.
const std::vector<std::string> kGroups{ "open",     "depth",  "locator", "children", "filter",    "totals", "rowbyrow",
                                        "location", "offset", "memory",  "windows",  "reference", "history" };

std::string iso(rt::Date d) { return rt::isoFromDate(d); }

// Finds the keys from which both sides start, and so must run before ListSide is built. Each
// lookup needs the row to exist: on a database too short for the depth, firstRow gives nothing and
// at() throws, which ends the run. When `offsets` is set it also adds the two OFFSET timings to
// `reference`.
Positions findPositions(RawDb& raw, const Dataset& d, std::vector<Figure>& reference, int runs, bool offsets) {
  Positions p;
  const bool large = d.size == Size::Large;
  // Nine tenths of the way into the 1,000,000 or 10,000 preventives. The depths are fixed numbers,
  // so a change in the generated row counts has to be carried over here.
  p.msiDepthRow = large ? 900000 : 9000;
  p.hmpDepthRow = large ? 4500000 : 45000;
  const std::string msiKeys = "SELECT NRO_MAQUINA, PERIOD FROM MSI ORDER BY NRO_MAQUINA, PERIOD";
  const std::string hmpKeys = "SELECT F_MP, NRO_MAQUINA, PERIOD FROM HMP A" + kHmpAsc;
  p.msiDepthMachine = raw.firstRow(offsetSql(msiKeys, p.msiDepthRow), {}).at(0);
  // The row at the depth may be any of its equipment's periods, while the list's locator lands on
  // the first of them. The raw walk therefore starts from that first row and not from the depth
  // row itself.
  p.msiStart = raw.firstRow("SELECT NRO_MAQUINA, PERIOD FROM MSI WHERE NRO_MAQUINA = ? ORDER BY PERIOD LIMIT 1",
                            { p.msiDepthMachine });
  // The next row in key order, which may be another period of the same equipment or the first row
  // of the next one. It is the second row of the parent's page, which the child list figures
  // select in turn with the first.
  p.msiSecond = raw.firstRow(
      "SELECT NRO_MAQUINA, PERIOD FROM MSI WHERE (NRO_MAQUINA, PERIOD) > (?, ?) ORDER BY NRO_MAQUINA, PERIOD LIMIT 1",
      p.msiStart);
  p.hmpDepthDate = raw.firstRow(offsetSql(hmpKeys, p.hmpDepthRow), {}).at(0);
  // As with the equipment, a day can have many rows and the list locates by date alone, so the raw
  // side goes back to the first row of that day.
  p.hmpStart =
      raw.firstRow("SELECT F_MP, NRO_MAQUINA, PERIOD FROM HMP WHERE F_MP = ? ORDER BY NRO_MAQUINA, PERIOD LIMIT 1",
                   { p.hmpDepthDate });
  // Multiplying before dividing matters in whole numbers: 10,000 * 3 / 10 is 3,000, whereas 3 / 10
  // worked out first would be 0.
  p.locatorA = raw.firstRow(offsetSql(msiKeys, d.preventives * 3 / 10), {}).at(0);
  p.locatorB = raw.firstRow(offsetSql(msiKeys, d.preventives * 7 / 10), {}).at(0);
  const rt::Date today = configOf(d.size).today;
  // BETWEEN takes in both ends, so the filter spans 31 days.
  p.dateLow = today + 150;
  p.dateHigh = today + 180;

  // What paging by OFFSET would cost at the same depths (the lists never do it): seconds on
  // the large history, so measured once there.
  if (!offsets) return p;
  // The large database gets a single run. The small one gets a tenth of the runs but at least 3:
  // with 31 runs that is 3, with 100 it is 10.
  const int offsetRuns = large ? 1 : std::max(3, runs / 10);
  const std::string once = large ? " (1 ejecución)" : "";
  // The list time is left at 0 and the final flag marks the figure as raw only, so printTable
  // gives it no ratio.
  reference.push_back(
      { "ref.: OFFSET hasta la fila " + tools::groupedNumber(p.msiDepthRow) + " (MSI), SQL" + once,
        { 0, timed(offsetRuns, [&] { raw.once(kSqlMsiOffset + std::to_string(p.msiDepthRow - 1), {}); }) },
        Target::None,
        true });
  reference.push_back(
      { "ref.: OFFSET hasta la fila " + tools::groupedNumber(p.hmpDepthRow) + " (HMP), SQL" + once,
        { 0, timed(offsetRuns, [&] { raw.once(kSqlHmpOffset + std::to_string(p.hmpDepthRow - 1), {}); }) },
        Target::None,
        true });
  return p;
}

// The shape this engine's first page was fastest in (fastestShapes chose it).
Shape firstPageShape(const PageSql& sql) {
  // fastestShapes copies one of the two texts unchanged, so comparing the text is enough to tell
  // which won. The answer holds for the first page of MSI only; the other queries in `sql` may
  // have been chosen in the other shape.
  return sql.first == pageQueries(Shape::Joined).first ? Shape::Joined : Shape::Paged;
}

// A difference in rows makes the timings meaningless, so it ends the whole run: the exception goes
// up to main, the exit code is 1, and the remaining datasets are not measured.
void expect(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("La lista y el SQL directo no leen las mismas filas: " + what);
}

// One kept list's paging at depth and the walk it is held to: pages down from the top of the
// list, then down and up from the depth, each side walking its own way (the raw side by keyset
// from the last row it read).
struct PagingAtDepth {
  // The functions move the kept list and the handles belong to the raw connection, so both must
  // outlive the measurement. `next` and `prev` take as parameters exactly what keyOf returns, in
  // that order.
  std::string list, depthRow;  // as the figures name them
  RawDb::Handle next, prev;
  std::function<std::vector<std::string>(const std::vector<std::string>&)> keyOf;  // a raw row's key
  std::vector<std::string> topKey, depthKey;                                       // where each raw walk starts
  std::function<void()> top, toDepth, pageDown, pageUp;
};

// Takes three figures. The walk from the top comes first, because its list time is the base that
// the two walks at depth are judged by.
void measurePagingAtDepth(RawDb& raw, const PagingAtDepth& p, int runs, std::vector<Figure>& out) {
  // The raw side's place in the walk. Both variables are shared by all the functions that walk()
  // returns, so setting `key` is what puts the next walk at its start.
  std::vector<std::string> key, last;
  auto walk = [&](RawDb::Handle statement) {
    // The statement is captured by value since it is a parameter of walk() and is gone once walk()
    // returns. The key and the last row are captured by reference, so each run begins where the
    // previous one stopped.
    return [&, statement] {
      raw.run(statement, key, &last);
      key = p.keyOf(last);
    };
  };
  p.top();
  key = p.topKey;
  out.push_back(
      { "ref.: página siguiente desde el principio (" + p.list + ")", sideBySide(runs, p.pageDown, walk(p.next)) });
  // Copied out before more figures are added, as a later push_back changes what back() refers to.
  const double topWalk = out.back().t.list;
  // Both sides are put back at the depth before each direction. Otherwise the walk up would start
  // where the walk down ended and go over the pages just read.
  for (const bool down : { true, false }) {
    p.toDepth();
    key = p.depthKey;
    out.push_back({ std::string(down ? "página siguiente" : "página anterior") + " en la fila " + p.depthRow + " (" +
                        p.list + ")",
                    sideBySide(runs, down ? p.pageDown : p.pageUp, walk(down ? p.next : p.prev)), Target::TopWalk12,
                    false, topWalk });
  }
}

// Each page query in the shape this engine runs faster, the two shapes side by side on the
// same rows; what was chosen goes into `notes`.
PageSql fastestShapes(RawDb& raw, const Positions& at, const std::vector<std::string>& dates,
                      std::vector<std::string>& notes) {
  // Builds both full sets and then decides query by query, so the result may mix the two shapes.
  const PageSql paged = pageQueries(Shape::Paged), joined = pageQueries(Shape::Joined);
  struct Item {
    const char* name;
    std::string PageSql::*sql;
    std::vector<std::string> params;
  };
  // Each entry carries parameters that fit its query's placeholders: none, one locator, a two-part
  // or three-part key, or the two dates. Both shapes of a query take the same ones.
  const std::vector<Item> items{ { "1ª página MSI", &PageSql::first, {} },
                                 { "MSI siguiente", &PageSql::msiNext, at.msiStart },
                                 { "MSI anterior", &PageSql::msiPrev, at.msiStart },
                                 { "MSI final", &PageSql::msiLast, {} },
                                 { "localizador", &PageSql::locate, { at.locatorA } },
                                 { "1ª página HMP", &PageSql::hmpFirst, {} },
                                 { "HMP siguiente", &PageSql::hmpNext, at.hmpStart },
                                 { "HMP anterior", &PageSql::hmpPrev, at.hmpStart },
                                 { "CUA", &PageSql::cua, at.msiStart },
                                 { "INS", &PageSql::ins, at.msiStart },
                                 { "MAT", &PageSql::mat, at.msiStart },
                                 { "filtro 1ª página", &PageSql::dateFirst, dates } };
  PageSql out;
  for (const Item& item : items) {
    const auto a = raw.prepare(paged.*item.sql), b = raw.prepare(joined.*item.sql);
    std::vector<std::string> lastA, lastB;
    // The number of rows and the whole last row must agree before speed is compared, so a faster
    // query that reads something else can't be chosen.
    expect(raw.run(a, item.params, &lastA) == raw.run(b, item.params, &lastB) && lastA == lastB,
           std::string("las dos formas de ") + item.name);
    // Here the two slots of PairTimes hold the two shapes and not list and SQL: t.list is the
    // paged query and t.raw the joined one.
    const PairTimes t = sideBySide(
        15, [&] { raw.run(a, item.params); }, [&] { raw.run(b, item.params); });
    // On a tie the paged shape is kept.
    const bool join = t.raw < t.list;
    out.*item.sql = join ? joined.*item.sql : paged.*item.sql;
    notes.push_back(std::string(item.name) + ": " + (join ? "unión simple" : "subconsulta paginada") + " (" +
                    ms(join ? t.raw : t.list) + " ms; la otra " + ms(join ? t.list : t.raw) + " ms)");
  }
  return out;
}

// ---- the windows themselves: the module's consultations run headless, whole calls, against
// every statement the raw side needs for what they show (the master's page, the panel's three
// child pages and the crews' sum; the equipment's description where the window shows it), each
// page as many rows as its list shows.

const std::string kSqlWorkers =
    "SELECT A.*, T.APPELLIDO, T.NOMBRE FROM (SELECT * FROM TCT A WHERE A.NMB_CUAD = ? ORDER BY A.EMPLEADO" +
    kChildLimit + ") A LEFT JOIN TTR T ON T.EMPLEADO = A.EMPLEADO ORDER BY A.EMPLEADO";

// `sql`, a page query with one LIMIT, reading `rows` rows instead: what a window's list of that
// height reads.
std::string withRows(const std::string& sql, std::size_t rows) {
  // Changes only the number: "... LIMIT 20) A LEFT JOIN ..." with 13 rows becomes "... LIMIT 13) A
  // LEFT JOIN ...". What follows the number is kept, because in the paged shape the LIMIT sits
  // inside the subquery.
  const std::string limit = " LIMIT ";
  const std::size_t at = sql.find(limit);
  // With no LIMIT there is nothing to replace, and with two it would be unclear which one sets the
  // page. Either case means that a query was built in a way this function doesn't handle, so it
  // throws instead of timing the wrong rows.
  if (at == std::string::npos || sql.find(limit, at + 1) != std::string::npos)
    throw std::logic_error("Una página sin un único LIMIT: " + sql);
  std::size_t end = at + limit.size();
  while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;
  return sql.substr(0, at + limit.size()) + std::to_string(rows) + sql.substr(end);
}

// Runs whole windows from short scripts. A script covers opening and closing too, so the cost of
// one action is found by subtraction: the time with the extra actions, less the time without them,
// divided by their number. Values that a window reads from GLO: variables are set before it is
// run.
void measureWindows(const Dataset& d, RawDb& raw, const Positions& at, const PageSql& sql, int runs,
                    std::vector<Figure>& out) {
  WindowSide w(d);
  // Each raw page reads the rows its window's list shows (the list's height in the resource).
  auto rows = [](const char* resource, const char* list) { return WindowSide::pageRows(resource, list); };
  constexpr const char* kPlan = "Kelvo$Kelvo014";     // SlcMSIUOP
  constexpr const char* kDue = "Kelvo$Kelvo016";      // SlcMSIprgfech
  constexpr const char* kMachine = "Kelvo$Kelvo013";  // SlcMSIMAQ
  // The master pages in the shape this engine's first page was fastest in.
  const Shape shape = firstPageShape(sql);
  // Date comes first in the order, then the key of MSI to settle equal dates. The LIMIT is
  // replaced by the number of rows that the window's own list shows.
  const std::string dueSql = withRows(msiPage(shape, " WHERE A.TIPO_MP = 'P' AND A.F_MP BETWEEN ? AND ?",
                                              " ORDER BY A.F_MP, A.NRO_MAQUINA, A.PERIOD"),
                                      rows(kDue, "?BROWSE:1")),
                    ofMachineSql =
                        withRows(msiPage(shape, " WHERE A.NRO_MAQUINA = ?", kMsiAsc), rows(kMachine, "?BROWSE:1"));
  // The panel's three child pages (instructions, crews, materials) and the crews' sum.
  struct Panel {
    RawDb::Handle ins, cua, mat;
  };
  auto panelOf = [&](const char* resource) {
    // The initialisers follow the member order ins, cua, mat, and each is paired with the list
    // whose height it takes. All three handles have the same type, so a mix-up would compile.
    return Panel{ raw.prepare(withRows(sql.ins, rows(resource, "?LIST"))),
                  raw.prepare(withRows(sql.cua, rows(resource, "?LIST:2"))),
                  raw.prepare(withRows(sql.mat, rows(resource, "?LIST:3"))) };
  };
  const Panel planPanel = panelOf(kPlan), duePanel = panelOf(kDue), machinePanel = panelOf(kMachine);
  const auto sum = raw.prepare(kSqlCrewSum);
  // Four statements for each preventive shown. `preventive` is its equipment and period, which all
  // four take as their two parameters.
  auto panel = [&](const Panel& p, const std::vector<std::string>& preventive) {
    raw.run(p.ins, preventive);
    raw.run(p.cua, preventive);
    raw.run(p.mat, preventive);
    raw.run(sum, preventive);
  };
  // A third of the runs but at least 5: 31 gives 10, and --runs 3 still gives 5.
  const int windowRuns = std::max(5, runs / 3);

  // The plan: opened, and the selection moved between its first two rows.
  const auto first = raw.firstRow(sql.first, {});
  // The keys of the first two rows of the list. The second is found as the first row after p1,
  // which is also the row that the script selects as number 2.
  const std::vector<std::string> p1{ first.at(0), first.at(1) };
  const auto second = raw.firstRow(sql.msiNext, p1);
  const std::vector<std::string> p2{ second.at(0), second.at(1) };
  // This untimed run asks for a dump so that the first cell can be checked; the timed scripts open
  // and close without one.
  w.run("KEVLO:SLCMSIUOP", "dump\nclose\n");
  expect(w.firstCell("?BROWSE:1") == rt::clip(first.at(0)), "Consulta de Preventivos: primera fila");
  const auto firstStatement = raw.prepare(withRows(sql.first, rows(kPlan, "?BROWSE:1")));
  auto rawOpen = [&] {
    raw.run(firstStatement, {});
    panel(planPanel, p1);
  };
  const PairTimes open = sideBySide(
      windowRuns, [&] { w.run("KEVLO:SLCMSIUOP", "close\n"); }, rawOpen);
  out.push_back({ "Consulta de Preventivos: abrir → 1ª página con el panel", open, Target::Raw15 });
  // As the desktop opens it: on a thread of its own, which hands its connection on when the
  // window closes.
  out.push_back({ "ref.: Consulta de Preventivos: abrir en un hilo nuevo, como el escritorio",
                  sideBySide(
                      windowRuns, [&] { w.runOnNewThread("KEVLO:SLCMSIUOP", "close\n"); }, rawOpen),
                  Target::None });
  constexpr int kMoves = 10;
  std::string moves;
  // Each round selects row 2 and then row 1, so every step is a change of row and the panel has to
  // be read again. Ten rounds make 20 changes.
  for (int i = 0; i < kMoves; ++i) moves += "select ?BROWSE:1 2\nselect ?BROWSE:1 1\n";
  const PairTimes moved = sideBySide(
      windowRuns, [&] { w.run("KEVLO:SLCMSIUOP", moves + "close\n"); },
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          panel(planPanel, p2);
          panel(planPanel, p1);
        }
      });
  // Only the window's time includes an opening, so only that side has it taken off. If the script
  // takes 50 ms and opening alone 10 ms, the 20 changes cost 2 ms each. The raw side ran nothing
  // but the panels and is simply divided by 20.
  out.push_back({ "Consulta de Preventivos: otra selección → panel releído",
                  { (moved.list - open.list) / (2 * kMoves), moved.raw / (2 * kMoves) },
                  Target::Raw15 });
  if (d.engine == db::Engine::SQLite) {
    // The window reads a panel in one read transaction; the raw side's statements read the
    // same way, for comparison (SQLite takes its lock and checks the file once, not per read).
    const auto begin = raw.prepare("BEGIN"), commit = raw.prepare("COMMIT");
    // One transaction for each panel of four statements, not one around the whole run, to mirror
    // what a single change of selection reads.
    const double together = timed(windowRuns, [&] {
      for (int i = 0; i < kMoves; ++i)
        for (const auto* p : { &p2, &p1 }) {
          raw.run(begin, {});
          panel(planPanel, *p);
          raw.run(commit, {});
        }
    });
    out.push_back({ .name = "ref.: el mismo SQL del panel en una transacción de lectura",
                    .t = { 0, together / (2 * kMoves) },
                    .listOnlyInfo = true });
  }

  // The programmed preventives of three months: the first page, and pages back from the end.
  const rt::Date today = configOf(d.size).today;
  const rt::Date from = today + 60, to = today + 150;
  // The window takes its range from these variables and the raw query from `range`. Both are made
  // from the same two dates, and the two must change together.
  w.set("GLO:FECHA_D", rt::isoFromDate(from));
  w.set("GLO:FECHA_H", rt::isoFromDate(to));
  const std::vector<std::string> range{ rt::isoFromDate(from), rt::isoFromDate(to) };
  const auto due = raw.firstRow(dueSql, range);
  w.run("KELVO:SLCMSIPRGFECH", "dump\nclose\n");
  // The test for an empty result comes first, so at(0) is not reached when the range holds no
  // rows.
  expect(!due.empty() && w.firstCell("?BROWSE:1") == rt::clip(due.at(0)), "Preventivos Programados: primera fila");
  const auto dueStatement = raw.prepare(dueSql);
  const PairTimes dueOpen = sideBySide(
      windowRuns, [&] { w.run("KELVO:SLCMSIPRGFECH", "close\n"); },
      [&] {
        raw.run(dueStatement, range);
        panel(duePanel, { due.at(0), due.at(1) });
      });
  out.push_back({ "Preventivos Programados (3 meses): abrir → 1ª página con el panel", dueOpen, Target::Raw15 });
  std::string back = "popup ?BROWSE:1 Último\n";
  // The time to open, jump to the end and close. It is taken before the page commands are added to
  // `back`, because it is what gets subtracted from the longer script.
  const double atEnd = timed(windowRuns, [&] { w.run("KELVO:SLCMSIPRGFECH", back + "close\n"); });
  for (int i = 0; i < kMoves; ++i) back += "popup ?BROWSE:1 \"Página anterior\"\n";
  const double paged = timed(windowRuns, [&] { w.run("KELVO:SLCMSIPRGFECH", back + "close\n"); });
  // What the ten pages add, divided by ten. The raw column shows the SQL for opening this window,
  // which reads a page and a panel as well.
  Figure depth{ "Preventivos Programados: página anterior al final del rango (con el panel)",
                { (paged - atEnd) / kMoves, dueOpen.raw },
                Target::FirstPage12 };
  // Holds the figure to this window's own opening instead of the main list's first page: if
  // opening takes 20 ms, a page back may take up to 24 ms.
  depth.base = dueOpen.list;
  out.push_back(depth);

  // One equipment's preventives, its panel and the first crew's workers.
  w.set("GLO:NRO_MAQUINA", at.msiDepthMachine);
  const std::vector<std::string> machine{ at.msiDepthMachine };
  const auto crew =
      raw.firstRow("SELECT NMB_CUAD FROM CUA WHERE NRO_MAQUINA = ? AND PERIOD = ? ORDER BY NMB_CUAD", at.msiStart);
  const auto workers = raw.prepare(withRows(kSqlWorkers, rows(kMachine, "?LIST:4"))),
             ofMachine = raw.prepare(ofMachineSql),
             description = raw.prepare("SELECT NRO_MAQUINA, DESCRIPCION FROM MAQ WHERE NRO_MAQUINA = ?");
  out.push_back({ "Consulta de Preventivos del Equipo: abrir → preventivos, panel y trabajadores",
                  sideBySide(
                      windowRuns, [&] { w.run("KEVLO:SLCMSIMAQ", "close\n"); },
                      [&] {
                        raw.run(description, machine);
                        raw.run(ofMachine, machine);
                        panel(machinePanel, at.msiStart);
                        // With no crew the statement still needs its one parameter, so the element
                        // is not read without asking first.
                        raw.run(workers, { crew.empty() ? std::string() : crew.at(0) });
                      }),
                  Target::Raw15 });
}

// The order of the set-up counts: the positions give the keys that fastestShapes tries its queries
// with, and ListSide is built from the positions. They are returned through `positions` because
// run() hands them on to the memory process. Every group checks its rows with expect(), before its
// timing or next to it.
std::vector<Figure> measure(const Dataset& d, const Options& o, Positions& positions, std::vector<std::string>& notes) {
  auto raw = RawDb::open(d.engine, d.url);
  std::vector<Figure> reference;
  positions = findPositions(*raw, d, reference, o.runs, o.wants("offset"));
  const Positions& at = positions;
  const std::vector<std::string> dates{ iso(at.dateLow), iso(at.dateHigh) };
  const PageSql sql = fastestShapes(*raw, at, dates, notes);
  ListSide list(d, at);
  const int runs = o.runs;
  // Reading whole row sets is slow on the large database, so 31 runs become 10 there; the small
  // one keeps them all.
  const int heavyRuns = d.size == Size::Large ? std::max(5, runs / 3) : runs;
  // For the row by row figures: 3 runs on the large database, and on the small one a third of the
  // runs but at least 5.
  const int slowRuns = d.size == Size::Large ? 3 : std::max(5, runs / 3);
  std::vector<Figure> out;

  // Opening.
  if (o.wants("open")) {
    list.open();
    const auto rawFirst = raw->firstRow(sql.first, {});
    const auto firstStatement = raw->prepare(sql.first);
    expect(list.openedFirstMachine() == rawFirst.at(0), "primera página");
    list.closeOpened();
    out.push_back({ "abrir la lista → 1ª página mostrada (MSI, " + std::to_string(kPage) + " filas)",
                    sideBySide(
                        runs, [&] { list.open(); }, [&] { raw->run(firstStatement, {}); }, [&] { list.closeOpened(); }),
                    Target::Open15 });
    list.closeOpened();
    // Built in the shape that won for the plain first page, so the ratio shows the price of the
    // exact match and not of a different query shape.
    const auto exactStatement = raw->prepare(msiExactPage(firstPageShape(sql), d.engine));
    std::vector<std::string> lastExact, lastPlain;
    expect(
        raw->run(exactStatement, {}, &lastExact) == raw->run(firstStatement, {}, &lastPlain) && lastExact == lastPlain,
        "primera página, códigos exactos");
    out.push_back(
        { "ref.: la misma 1ª página, SQL directo con los códigos exactos (sin blancos finales) / el de arriba",
          sideBySide(
              runs, [&] { raw->run(exactStatement, {}); }, [&] { raw->run(firstStatement, {}); }) });
  }

  // Paging at depth: a run of pages from the depth on, each side walking its own way. Each
  // run reads rows not read before, which costs more than a first page read again and again
  // (the engine's caches hold that one): what the depth is held to is the same walk from the
  // top of the list.
  const std::string msiDepth = tools::groupedNumber(at.msiDepthRow);
  const std::string hmpDepth = tools::groupedNumber(at.hmpDepthRow);
  if (o.wants("depth")) {
    std::vector<std::string> last;
    raw->run(raw->prepare(sql.first), {}, &last);
    // The rows are A.*, with the equipment and the period in front, which is already the order of
    // the key that msiNext and msiPrev expect.
    auto keyOf = [](const std::vector<std::string>& l) { return std::vector<std::string>{ l[0], l[1] }; };
    list.msiToDepth();
    expect(list.msiShownFirstMachine() == at.msiDepthMachine, "localizar el equipo de la fila " + msiDepth);
    measurePagingAtDepth(*raw,
                         { .list = "MSI",
                           .depthRow = msiDepth,
                           .next = raw->prepare(sql.msiNext),
                           .prev = raw->prepare(sql.msiPrev),
                           .keyOf = keyOf,
                           .topKey = keyOf(last),  // from the first page's last row on
                           .depthKey = at.msiStart,
                           .top = [&] { list.msiTop(); },
                           .toDepth = [&] { list.msiToDepth(); },
                           .pageDown = [&] { list.msiPageDown(); },
                           .pageUp = [&] { list.msiPageUp(); } },
                         runs, out);
  }
  if (o.wants("depth")) {
    // The history's own first page (its rows are not the preventives').
    const auto first = raw->prepare(sql.hmpFirst);
    list.hmpOpen();
    const auto rawFirst = raw->firstRow(sql.hmpFirst, {});
    // F_MP is the third column of the history's rows, hence at(2).
    expect(list.hmpOpenedFirstDate() == rawFirst.at(2), "primera página de HMP");
    list.hmpCloseOpened();
    out.push_back({ "abrir la lista por fecha → 1ª página mostrada (HMP, " + std::to_string(kPage) + " filas)",
                    sideBySide(
                        runs, [&] { list.hmpOpen(); }, [&] { raw->run(first, {}); }, [&] { list.hmpCloseOpened(); }),
                    Target::Raw15 });
    list.hmpCloseOpened();
    std::vector<std::string> last;
    raw->run(first, {}, &last);
    // Raw rows are A.* (NRO_MAQUINA, PERIOD, F_MP, ...); the order is F_MP, NRO_MAQUINA, PERIOD.
    auto keyOf = [](const std::vector<std::string>& l) { return std::vector<std::string>{ l[2], l[0], l[1] }; };
    list.hmpToDepth();
    expect(list.hmpShownFirstDate() == at.hmpDepthDate, "localizar la fecha de la fila " + hmpDepth);
    measurePagingAtDepth(*raw,
                         { .list = "HMP, por fecha",
                           .depthRow = hmpDepth,
                           .next = raw->prepare(sql.hmpNext),
                           .prev = raw->prepare(sql.hmpPrev),
                           .keyOf = keyOf,
                           .topKey = keyOf(last),
                           .depthKey = at.hmpStart,
                           .top = [&] { list.hmpTop(); },
                           .toDepth = [&] { list.hmpToDepth(); },
                           .pageDown = [&] { list.hmpPageDown(); },
                           .pageUp = [&] { list.hmpPageUp(); } },
                         runs, out);
  }

  // Locator and the ends.
  if (o.wants("locator")) {
    const auto locate = raw->prepare(sql.locate), lastPage = raw->prepare(sql.msiLast);
    // One counter for each side, so that both alternate on their own and make the same jump in the
    // same run: A on even turns, B on odd ones. Going back and forth means that no jump lands
    // where the list already is.
    int turn = 0, rawTurn = 0;
    out.push_back({ "localizador: salto a un equipo (30 % / 70 %)",
                    sideBySide(
                        runs, [&] { list.msiLocate(turn++ % 2 ? at.locatorB : at.locatorA); },
                        [&] { raw->run(locate, { rawTurn++ % 2 ? at.locatorB : at.locatorA }); }),
                    Target::FirstPage12 });
    expect(!list.msiShownFirstMachine().empty(), "localizador");
    // The last function takes the list back to the top between runs; without it each run after the
    // first would start with the list already at its end.
    out.push_back({ "ir al final",
                    sideBySide(
                        runs, [&] { list.msiBottom(); }, [&] { raw->run(lastPage, {}); }, [&] { list.msiTop(); }),
                    Target::FirstPage12 });
  }

  // Child lists following the parent's selection.
  if (o.wants("children")) {
    const auto cua = raw->prepare(sql.cua), ins = raw->prepare(sql.ins), mat = raw->prepare(sql.mat);
    list.familyToDepth();
    // Both counts stop at a child page, so the check compares the rows on view: a preventive with
    // 14 instructions counts 10 of them on either side.
    std::size_t rawRows = raw->run(cua, at.msiStart) + raw->run(ins, at.msiStart) + raw->run(mat, at.msiStart);
    expect(list.familyChildRows() == rawRows, "listas hijas del preventivo " + at.msiStart[0] + " " + at.msiStart[1]);
    // The turns are kept in step with the raw side: an even turn selects row 2 and reads
    // msiSecond, an odd one selects row 1 and reads msiStart. Changing one of the two conditions
    // without the other would compare different preventives.
    int turn = 0, rawTurn = 0;
    out.push_back({ "listas hijas al cambiar la selección (CUA, INS, MAT)",
                    sideBySide(
                        runs, [&] { list.familySelect(turn++ % 2 ? 1 : 2); },
                        [&] {
                          const auto& key = rawTurn++ % 2 ? at.msiStart : at.msiSecond;
                          raw->run(cua, key);
                          raw->run(ins, key);
                          raw->run(mat, key);
                        }),
                    Target::None });
  }

  // The date-filtered list.
  if (o.wants("filter")) {
    const auto rawAll = raw->prepare(kSqlDateAll), dateFirst = raw->prepare(sql.dateFirst);
    const std::size_t rawRows = raw->run(rawAll, dates);
    list.dateOpen(true);
    list.dateCloseOpened();
    out.push_back(
        { "filtro de fechas: 1ª página (condición en la base)",
          sideBySide(
              runs, [&] { list.dateOpen(true); }, [&] { raw->run(dateFirst, dates); }, [&] { list.dateCloseOpened(); }),
          Target::Raw15 });
    expect(list.dateAllRows(true) == rawRows, "filtro de fechas");
    out.push_back(
        { "filtro de fechas: todas las filas (" + tools::groupedNumber(static_cast<std::int64_t>(rawRows)) + ")",
          sideBySide(
              heavyRuns, [&] { list.dateAllRows(true); }, [&] { raw->run(rawAll, dates); }),
          Target::Raw15 });
    if (o.wants("rowbyrow")) {
      // Without push-down the list applies the dates as a record check of its own, a different
      // path that must still end with the same number of rows.
      expect(list.dateAllRows(false) == rawRows, "filtro de fechas fila por fila");
      out.push_back({ "ref.: el mismo filtro fila por fila: todas las filas",
                      sideBySide(
                          slowRuns, [&] { list.dateAllRows(false); }, [&] { raw->run(rawAll, dates); }),
                      Target::None });
    }
    list.dateCloseOpened();
  }

  // Totals.
  if (o.wants("totals")) {
    const auto sum = raw->prepare(kSqlDateSum), first = raw->prepare(sql.dateFirst);
    const auto rawSum = raw->firstRow(kSqlDateSum, dates);
    list.dateTotals(true);
    expect(list.dateCount() == std::stoll(rawSum.at(1)), "cuenta de los totales");
    // The two sides may add the values in a different order, so the last digits can differ. The
    // tolerance is relative, 5 for a sum of 5,000,000; for sums below 1 it becomes a fixed
    // 0.000001, so it never shrinks to nothing.
    expect(std::fabs(list.dateSum() - std::stod(rawSum.at(0))) <= 1e-6 * std::max(1.0, std::fabs(list.dateSum())),
           "suma de los totales");
    // Totals added up row by row would come out the same, so the two checks above can't tell which
    // path was taken. The figure is only meant for totals worked out by the database, and this
    // makes sure of it.
    expect(list.dateTotalsInDatabase(), "los totales no se sumaron en la base");
    out.push_back({ "totales en un rango de fechas (SUM y COUNT + 1ª página)",
                    sideBySide(
                        heavyRuns, [&] { list.dateTotals(true); },
                        [&] {
                          raw->run(sum, dates);
                          raw->run(first, dates);
                        }),
                    Target::Raw15 });
    if (o.wants("rowbyrow")) {
      list.dateTotals(false);
      expect(list.dateCount() == std::stoll(rawSum.at(1)), "cuenta de los totales fila por fila");
      out.push_back({ "ref.: los mismos totales fila por fila",
                      sideBySide(
                          slowRuns, [&] { list.dateTotals(false); },
                          [&] {
                            raw->run(sum, dates);
                            raw->run(first, dates);
                          }),
                      Target::None });
    }

    const auto crewSum = raw->prepare(kSqlCrewSum), crewPage = raw->prepare(sql.cua);
    const auto rawCrew = raw->firstRow(kSqlCrewSum, at.msiStart);
    list.crewTotals();
    // Columns 0 and 1 are the estimated and the real hours, and crewHours() is their sum, so both
    // are taken away from it.
    expect(std::fabs(list.crewHours() - std::stod(rawCrew.at(0)) - std::stod(rawCrew.at(1))) < 1e-6,
           "horas de las cuadrillas");
    out.push_back({ "totales: horas de las cuadrillas de un preventivo",
                    sideBySide(
                        runs, [&] { list.crewTotals(); },
                        [&] {
                          raw->run(crewSum, at.msiStart);
                          raw->run(crewPage, at.msiStart);
                        }),
                    Target::Raw15 });
  }

  // The consultation by location, with one and with two classifications chosen.
  if (o.wants("location")) {
    // A bound at a share of MSI's rows in a column's order (set-up, not measured).
    auto valueAt = [&](const std::string& column, double share) {
      // Sorts the column and takes the value at that share of the rows: 0.3 of 1,000,000 is OFFSET
      // 300000, and 0.0 gives the lowest value. The share must stay below 1, as there is no row at
      // the full count and at(0) would throw.
      return raw
          ->firstRow("SELECT " + column + " FROM MSI ORDER BY " + column + " LIMIT 1 OFFSET " +
                         std::to_string(static_cast<std::int64_t>(static_cast<double>(d.preventives) * share)),
                     {})
          .at(0);
    };
    struct Chosen {
      std::string identifier, desde, hasta;
    };
    // The narrower case bounds one column, the other bounds two at once. In both, DESDE is the
    // lowest value of the column, so only the upper bound cuts rows off.
    const std::vector<std::vector<Chosen>> cases = {
      { { "Area", valueAt("AREA", 0.0), valueAt("AREA", 0.3) } },
      { { "Sucursal", valueAt("SUCURSAL", 0.0), valueAt("SUCURSAL", 0.6) },
        { "Area", valueAt("AREA", 0.0), valueAt("AREA", 0.5) } },
    };
    for (const auto& chosen : cases) {
      rt::Queue<dt40::QCLEntry> qcl;
      rt::Long priority = 0;
      for (const Chosen& c : chosen) {
        dt40::QCLEntry e;
        e.CLASIFICA = c.identifier;
        // The result is used without a test, so the identifiers in `cases` must be ones that
        // findClassification knows.
        e.CAMPO = kelvo::data::findClassification(c.identifier)->column;
        // CNS and LOADED take the same rising number, 1 for the first classification and 2 for the
        // second.
        e.CNS = e.LOADED = ++priority;
        e.DESDE = c.desde;
        e.HASTA = c.hasta;
        kelvo::data::addInOrder(qcl, e);
      }
      const launchers::ClassificationTexts texts = launchers::buildClassificationTexts(qcl);
      // The columns after the classifications complete the order down to the key of MSI, so no two
      // rows tie and a page can start exactly after a given key.
      std::string keyCols = texts.order + ",A.DPTO,A.NRO_MAQUINA,A.PERIOD", asc, desc, marks;
      for (std::size_t from = 0; from < keyCols.size();) {
        // Splits the list at its commas: "A.X,A.Y" gives "A.X, A.Y" in asc, "A.X DESC, A.Y DESC"
        // in desc and "?, ?" in marks. When no comma is left, find returns npos and min turns that
        // into the end of the text, so the last column is taken and the loop ends.
        const std::size_t comma = std::min(keyCols.find(',', from), keyCols.size());
        const std::string col = keyCols.substr(from, comma - from);
        asc += (asc.empty() ? "" : ", ") + col;
        desc += (desc.empty() ? "" : ", ") + col + " DESC";
        marks += marks.empty() ? "?" : ", ?";
        from = comma + 1;
      }
      // The same choice that fastestShapes makes, but with 5 runs and no note, since these queries
      // exist only once the classifications are known.
      auto faster = [&](const std::string& where, const std::string& order, const std::vector<std::string>& params) {
        const std::string paged = msiPage(Shape::Paged, where, order), joined = msiPage(Shape::Joined, where, order);
        const auto a = raw->prepare(paged), b = raw->prepare(joined);
        const PairTimes t = sideBySide(
            5, [&] { raw->run(a, params); }, [&] { raw->run(b, params); });
        return t.raw < t.list ? joined : paged;
      };
      const std::string first = faster(" WHERE " + texts.filter, " ORDER BY " + asc, {});
      const std::string label = chosen.size() == 1 ? "1 clasificación" : "2 clasificaciones";
      // Returns one row for each match, so the number of rows read is the count shown in the
      // figure's name.
      const std::size_t matching = raw->once("SELECT 1 FROM MSI A WHERE " + texts.filter, {});
      const auto firstStatement = raw->prepare(first);
      list.locationOpen(texts.filter, texts.order);
      expect(list.locationOpenedFirstMachine() == raw->firstRow(first, {}).at(0), "consulta por localización");
      list.locationCloseOpened();
      Figure firstPage{ "por localización, " + label + " (" +
                            tools::groupedNumber(static_cast<std::int64_t>(matching)) + " filas): 1ª página",
                        sideBySide(
                            heavyRuns, [&] { list.locationOpen(texts.filter, texts.order); },
                            [&] { raw->run(firstStatement, {}); }, [&] { list.locationCloseOpened(); }),
                        Target::Raw15 };
      list.locationCloseOpened();
      out.push_back(firstPage);
      // At depth: paging up from the end, the raw side from a key near the end.
      const std::vector<std::string> key =
          raw->firstRow("SELECT " + asc + " FROM MSI A WHERE " + texts.filter + " ORDER BY " + desc +
                            " LIMIT 1 OFFSET " + std::to_string(2 * kPage),
                        {});
      // The brackets keep the filter whole: an OR inside it would otherwise bind more loosely than
      // the AND added here. `marks` has as many placeholders as `asc` has columns, as comparing
      // two keys requires.
      const std::string prev =
          faster(" WHERE (" + texts.filter + ") AND (" + asc + ") < (" + marks + ")", " ORDER BY " + desc, key);
      const auto prevStatement = raw->prepare(prev);
      list.locationBottom(texts.filter, texts.order);
      // The list moves one page further up on each run, while the raw side reads the page before
      // the same key every time. The target is set by this list's own first page, passed as the
      // base.
      out.push_back({ "por localización, " + label + ": página anterior desde el final",
                      sideBySide(
                          heavyRuns, [&] { list.locationPageUp(); }, [&] { raw->run(prevStatement, key); }),
                      Target::Base15, false, firstPage.t.list });
      expect(!list.locationShownFirstMachine().empty(), "consulta por localización al final");
    }
  }
  if (o.wants("reference")) measureReferenceWindows(d, *raw, list, runs, out, notes);
  if (o.wants("history")) measureHistoryWindows(d, *raw, list, runs, out, notes);
  if (o.wants("windows")) measureWindows(d, *raw, at, sql, runs, out);

  // The OFFSET timings were taken first, while finding the positions, but are shown last, after
  // the figures that have targets.
  for (auto& r : reference) out.push_back(std::move(r));
  return out;
}

// ---- memory: a fresh process per table, its VmHWM read from /proc/self/status

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    // The colon in the prefix keeps a longer field name that begins the same way from matching.
    // atol skips the blanks after it and stops at the unit, so "VmHWM:   51200 kB" gives 51200. If
    // no line matches, the result is -1.
    if (line.starts_with(prefix)) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

const char* const kChildUrl = "KELVO_BENCH_CHILD_URL";
const char* const kChildPositions = "KELVO_BENCH_CHILD_POSITIONS";

// Writes the 15 fields in the order in which unpackPositions reads them. A new field in Positions
// needs a place in both functions and a new count in the check. The separator is a control
// character, so blanks and punctuation inside a code do no harm.
std::string packPositions(const Positions& p) {
  std::ostringstream out;
  const char sep = '\x1f';
  out << p.msiDepthRow << sep << p.msiDepthMachine << sep << p.msiStart.at(0) << sep << p.msiStart.at(1) << sep
      << p.msiSecond.at(0) << sep << p.msiSecond.at(1) << sep << p.hmpDepthRow << sep << p.hmpDepthDate << sep
      << p.hmpStart.at(0) << sep << p.hmpStart.at(1) << sep << p.hmpStart.at(2) << sep << p.locatorA << sep
      << p.locatorB << sep << p.dateLow << sep << p.dateHigh;
  return out.str();
}

Positions unpackPositions(const std::string& text) {
  std::vector<std::string> f;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, '\x1f')) f.push_back(item);
  // Catches a pack and an unpack that no longer agree before any field is given to the wrong
  // member. getline would drop an empty field at the very end, but the last one is a number and so
  // is never empty.
  if (f.size() != 15) throw std::runtime_error("posiciones mal formadas");
  Positions p;
  p.msiDepthRow = std::stoll(f[0]);
  p.msiDepthMachine = f[1];
  p.msiStart = { f[2], f[3] };
  p.msiSecond = { f[4], f[5] };
  p.hmpDepthRow = std::stoll(f[6]);
  p.hmpDepthDate = f[7];
  p.hmpStart = { f[8], f[9], f[10] };
  p.locatorA = f[11];
  p.locatorB = f[12];
  p.dateLow = std::stoi(f[13]);
  p.dateHigh = std::stoi(f[14]);
  return p;
}

// The side that runs in the new process. The database and the positions come through the
// environment; if either is missing it returns 2, which the parent takes as a failure.
int memoryChild(const std::string& engine, const std::string& size) {
  const char* url = std::getenv(kChildUrl);
  const char* positions = std::getenv(kChildPositions);
  if (!url || !positions) return 2;
  Dataset d;
  d.engine = engine == "postgresql" ? db::Engine::PostgreSQL : db::Engine::SQLite;
  d.size = size == "large" ? Size::Large : Size::Small;
  d.url = url;
  const Positions p = unpackPositions(positions);
  ListSide list(d, p);
  // Read after the list side is built, so the first number includes start-up and the connection.
  // VmHWM is a high-water mark that never falls, so the second reading is the peak of the whole
  // process.
  const long before = statusKb("VmHWM");
  list.browseForMemory();
  // The parent parses exactly these two numbers, so nothing else may be written to standard output
  // ahead of them.
  std::cout << before << " " << statusKb("VmHWM") << "\n";
  return 0;
}

struct MemoryFigure {
  long beforeKb = 0, peakKb = 0;
};

// Starts this same program again and reads its two numbers through a pipe. The environment is set
// before the fork, so that the new process inherits it, and cleared in the parent straight
// afterwards.
MemoryFigure runMemoryChild(const Dataset& d, const Positions& p) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) throw std::runtime_error("pipe");
  ::setenv(kChildUrl, d.url.c_str(), 1);
  ::setenv(kChildPositions, packPositions(p).c_str(), 1);
  const pid_t pid = fork();
  if (pid == 0) {
    // From here on, what the new program prints goes into the pipe. The two original descriptors
    // are then no longer needed, as standard output is a copy that stays open across exec.
    dup2(pipeFd[1], STDOUT_FILENO);
    close(pipeFd[0]);
    close(pipeFd[1]);
    const char* engine = d.engine == db::Engine::SQLite ? "sqlite" : "postgresql";
    // /proc/self/exe is the running program itself, wherever it was started from. With the name in
    // front this makes four arguments, which is what main tests for.
    execl("/proc/self/exe", "kelvo_bench", "--memory-child", engine, sizeName(d.size), static_cast<char*>(nullptr));
    // Reached only if exec failed. _exit leaves without running the parent's exit handlers or
    // writing out its buffered output a second time, and 127 makes the check on the status fail.
    _exit(127);
  }
  ::unsetenv(kChildUrl);
  ::unsetenv(kChildPositions);
  // The parent's copy of the writing end must be closed, or read() would never see the end of the
  // data and the loop below would wait for ever.
  close(pipeFd[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(pipeFd[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  MemoryFigure m;
  // Both conditions count: the process must have ended normally with 0 and have printed two
  // numbers. One that was killed, or that stopped half way, gives no figure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(text.c_str(), "%ld %ld", &m.beforeKb, &m.peakKb) != 2) {
    throw std::runtime_error("El proceso de medida de memoria falló para " + engineLabel(d.engine) + " " +
                             sizeLabel(d.size));
  }
  return m;
}

std::string mb(long kb) {
  const double value = static_cast<double>(kb) / 1024.0;
  // 30 kB less is -0.03 MB, which would be rounded to a zero with a minus sign.
  return decimal(std::fabs(value) < 0.05 ? 0.0 : value, 1);  // no "-0,0"
}

// ---- the run

std::string serverVersion(const std::string& url) {
  auto raw = RawDb::open(db::Engine::PostgreSQL, url);
  const auto row = raw->firstRow("SHOW server_version", {});
  return row.empty() ? "?" : row[0];
}

std::optional<std::string> postgresAdminUrl() {
  // The first variable that is set and not empty wins, so the benchmark's own comes before the one
  // used for tests.
  for (const char* name : { "KELVO_BENCH_PG_URL", "KELVO_TEST_PG_URL" }) {
    const char* v = std::getenv(name);
    if (v && *v) return std::string(v);
  }
  return std::nullopt;
}

// Throws std::invalid_argument for whatever it doesn't accept, which main reports with exit code 2
// before any database is prepared.
Options parse(int argc, char** argv) {
  Options o;
  // Takes `i` by reference and moves it on to the value, so the loop doesn't read that value as an
  // option next.
  auto need = [&](int& i) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(std::string("Falta el valor de ") + argv[i]);
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data") {
      o.dataDir = need(i);
    } else if (a == "--runs") {
      const std::string v = need(i);
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // *end refuses trailing text such as "12x". Text with no number at all gives 0 and is too
      // small, and a number too big for a long comes back as the largest long and is over 1000.
      if (!end || *end || n < 1 || n > 1000) throw std::invalid_argument("--runs debe ser un entero de 1 a 1000: " + v);
      o.runs = static_cast<int>(n);
    } else if (a == "--engine") {
      const std::string v = need(i);
      if (v != "sqlite" && v != "postgresql" && v != "all")
        throw std::invalid_argument("--engine: sqlite, postgresql o all");
      // Each engine is turned off only by naming the other, so "all" leaves both on. The sizes
      // below work the same way.
      o.sqlite = v != "postgresql";
      o.postgres = v != "sqlite";
    } else if (a == "--size") {
      const std::string v = need(i);
      if (v != "small" && v != "large" && v != "all") throw std::invalid_argument("--size: small, large o all");
      o.small = v != "large";
      o.large = v != "small";
    } else if (a == "--only") {
      std::istringstream in(need(i));
      std::string group;
      while (std::getline(in, group, ',')) {
        // An unknown name would match no group and quietly measure nothing, so it is refused here.
        // Names from a repeated --only add up.
        if (std::find(kGroups.begin(), kGroups.end(), group) == kGroups.end()) {
          throw std::invalid_argument("--only: grupo desconocido «" + group + "»");
        }
        o.only.push_back(group);
      }
    } else if (a == "--help" || a == "-h") {
      std::cout
          << "Uso: kelvo_bench [--data CARPETA] [--runs N] [--engine sqlite|postgresql|all] "
             "[--size small|large|all] [--only GRUPO,...]\n"
             "Grupos: open, depth, locator, children, filter, totals, rowbyrow, location, offset, memory, windows,\n"
             "reference, history.\n"
             "PostgreSQL cuando KELVO_BENCH_PG_URL (o KELVO_TEST_PG_URL) nombra un servidor.\n";
      std::exit(0);
    } else {
      throw std::invalid_argument("Opción desconocida: " + a);
    }
  }
  return o;
}

// All the databases are prepared before the first one is measured, so a server that can't be
// reached ends the run before any figure is taken.
int run(const Options& o) {
  std::vector<Dataset> datasets;
  std::vector<Size> sizes;
  if (o.small) sizes.push_back(Size::Small);
  if (o.large) sizes.push_back(Size::Large);
  if (o.sqlite) {
    for (Size s : sizes) datasets.push_back(prepareSqlite(o.dataDir, s));
  }
  // Empty both when PostgreSQL was not asked for and when no server is named; the message that
  // follows is only for the second case.
  const auto pg = o.postgres ? postgresAdminUrl() : std::nullopt;
  if (o.postgres && !pg) {
    std::cout << "PostgreSQL: omitido (defina KELVO_BENCH_PG_URL o KELVO_TEST_PG_URL)\n";
  }
  if (pg) {
    for (Size s : sizes) datasets.push_back(preparePostgres(*pg, s));
  }

  std::cout << "Listas contra el SQL directo de las mismas filas: medianas de " << o.runs
            << " ejecuciones alternadas (las lecturas completas y los totales de la base grande: menos, se indica)\n";
  std::cout << "Máquina: " << sysconf(_SC_NPROCESSORS_ONLN) << " núcleos; SQLite " << sqlite3_libversion();
  if (pg) std::cout << "; PostgreSQL " << serverVersion(*pg) << " (" << tools::displayUrl(*pg) << ")";
  std::cout << "\nPágina: " << kPage << " filas (listas hijas: " << kChildPage
            << "; en las ventanas, las que muestra cada lista). Objetivos informados, no exigidos.\n";

  Summary summary;
  struct MemoryRow {
    Dataset d;
    MemoryFigure m;
  };
  std::vector<MemoryRow> memory;
  for (const Dataset& d : datasets) {
    Positions p;
    std::vector<std::string> notes;
    const auto figures = measure(d, o, p, notes);
    printTable(d, figures, summary);
    std::cout << "SQL directo, la forma más rápida de cada página en " << engineLabel(d.engine) << ":\n";
    for (const auto& n : notes) std::cout << "  " << n << "\n";
    // The memory process that follows takes a while, and this puts the finished table on view
    // before it starts.
    std::cout.flush();
    // `p` was filled in by measure(). The new process therefore browses at the same depths without
    // having to look for them, which would add to its own memory.
    if (o.wants("memory")) memory.push_back({ d, runMemoryChild(d, p) });
  }

  if (!memory.empty())
    std::cout
        << "\nMemoria máxima navegando (VmHWM de un proceso nuevo por tabla, leído de /proc/self/status al final;\n"
           "navegar: abrir, 600 páginas por MSI y 600 por HMP en profundidad, final, principio, 20 saltos del\n"
           "localizador, 100 cambios de selección con listas hijas, 100 páginas filtradas, totales)\n";
  // Pairs the small and the large database of each engine. There is at most one of each, and
  // `memory` no longer grows, so the pointers into it stay good.
  for (bool isSqlite : { true, false }) {
    const MemoryRow* smallRow = nullptr;
    const MemoryRow* largeRow = nullptr;
    for (const auto& r : memory) {
      if ((r.d.engine == db::Engine::SQLite) != isSqlite) continue;
      (r.d.size == Size::Small ? smallRow : largeRow) = &r;
    }
    for (const MemoryRow* r : { smallRow, largeRow }) {
      if (!r) continue;
      std::cout << "  " << std::left << std::setw(11) << engineLabel(r->d.engine) << std::setw(8)
                << sizeLabel(r->d.size) << std::right << std::setw(10) << tools::groupedNumber(r->d.preventives)
                << " preventivos: pico " << std::setw(6) << mb(r->m.peakKb) << " MB (al empezar a navegar "
                << mb(r->m.beforeKb) << " MB)\n";
    }
    if (smallRow && largeRow) {
      // In kB, like the limit of 5 * 1024. Peaks of 48,000 and 45,000 differ by 3,000 kB, shown as
      // 2.9 MB, and meet it; a large database that needs less than the small one gives a negative
      // number and meets it too.
      const long diff = largeRow->m.peakKb - smallRow->m.peakKb;
      const bool met = diff <= 5 * 1024;
      std::cout << "  " << engineLabel(smallRow->d.engine) << ": grande − pequeña = " << mb(diff)
                << " MB   objetivo ≤ 5 MB   " << (met ? "cumple" : "NO cumple") << "\n";
      (met ? summary.met : summary.missed)++;
      if (!met)
        summary.lines.push_back(engineLabel(smallRow->d.engine) + ": memoria " + mb(diff) +
                                " MB más (objetivo ≤ 5 MB)");
    }
  }

  std::cout << "\nObjetivos: " << summary.met << " cumplidos, " << summary.missed << " no cumplidos\n";
  for (const auto& l : summary.lines) std::cout << "  " << l << "\n";
  // A missed target doesn't change the exit code; only an exception does.
  return 0;
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  using namespace kelvo::bench;
  // SQLite set up as the module sets it up, before the raw side opens it: both sides run on
  // the same engine.
  kelvo::db::startEngines();
  try {
    // Tested before parse(), which doesn't know this option and would refuse it.
    if (argc == 4 && std::string(argv[1]) == "--memory-child") return memoryChild(argv[2], argv[3]);
    return run(parse(argc, argv));
  } catch (const std::invalid_argument& e) {
    // std::invalid_argument is itself a std::exception, so its handler has to come first or it
    // would never be reached.
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "kelvo_bench: " << e.what() << "\n";
    return 1;
  }
}
