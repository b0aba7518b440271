/*
 * Times the fuel and repair windows, and two of their lists alone, against raw SQL that reads the
 * same rows. Each section goes in the same order: pick or build the raw page, check that both
 * sides show the same data, then time them and append a Figure to `out`. The checks come first
 * because a time means little if the two sides read different rows. The WindowSide made midway
 * stays in place to the end, and the global variables set on it carry over from one window call to
 * the next.
 */
#include "bench/ReferenceWindows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "bench/WindowSide.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/Summary.h"

namespace kelvo::bench {
namespace {

// Selection moves in one window call: enough that the call's own cost, taken off, leaves
// the moves' clear of its noise.
constexpr int kMoves = 100;

// The consumption in NOCLLAVE2 (by date) and NOCLLAVE (by equipment) order; PostgreSQL's
// keys hold a missing date first.
const std::string kNocByDate = " ORDER BY A.FECHA NULLS FIRST, A.NRO_MAQUINA, A.COMB, A.N_CONSUMO";
const std::string kNocByMachine = " ORDER BY A.NRO_MAQUINA, A.COMB, A.FECHA NULLS FIRST, A.N_CONSUMO";
const std::string kNocDates = " WHERE A.FECHA BETWEEN ? AND ?";
const std::string kNocOf = " WHERE A.NRO_MAQUINA = ?";
// Callers append the WHERE and read the columns by position: 0 gallons, 1 cost, 2 row count. With
// no matching rows this still returns one row, with NULL sums and a count of 0.
const std::string kNocSum = "SELECT SUM(A.Q_GALONES), SUM(A.VALOR), COUNT(*) FROM NOC A";

// A page of consumption dated between two dates, with the equipment's description.
std::string nocByDatePage(Shape shape, std::size_t rows) {
  // The LEFT JOIN keeps consumption whose equipment is not in MAQ, so the join drops no row from
  // the page. The two placeholders are the first and last date, in that order.
  return pageSql(shape, "NOC", ", M.DESCRIPCION", " LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA", kNocDates,
                 kNocByDate, limit(rows));
}
// The fuels by equipment, with the fuel's and the equipment's descriptions.
std::string eqcPage(Shape shape, std::size_t rows) {
  // There is no WHERE here, so the statement takes no parameters and is run with an empty list.
  return pageSql(shape, "EQC", ", T.DESCRIP, M.DESCRIPCION",
                 " LEFT JOIN TCO T ON T.COMB = A.COMB LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA", "",
                 " ORDER BY A.NRO_MAQUINA, A.COMB", limit(rows));
}
// One equipment's consumption, with the fuel's description.
std::string nocOfPage(Shape shape, std::size_t rows) {
  // The single placeholder is the equipment. With that fixed, kNocByMachine in effect sorts by
  // fuel, then date, then N_CONSUMO.
  return pageSql(shape, "NOC", ", T.DESCRIP", " LEFT JOIN TCO T ON T.COMB = A.COMB", kNocOf, kNocByMachine,
                 limit(rows));
}
// The repairs out (not returned) expected back by a date, a missing date counting as day 0,
// in NRPLLAVE1 (by equipment) order.
const std::string kNrpOverdue =
    "SELECT * FROM NRP A WHERE A.ESTADO <> 'R' AND (A.F_ESTIMADA IS NULL OR A.F_ESTIMADA <= ?)";
const std::string kNrpByMachine = " ORDER BY A.NRO_MAQUINA, A.N_SALIDA";

std::string iso(rt::Date d) { return rt::isoFromDate(d); }

std::string rowsLabel(const std::string& count) { return tools::groupedNumber(std::stoll(count)); }

}  // namespace

void measureReferenceWindows(const Dataset& d, RawDb& raw, ListSide& list, int runs, std::vector<Figure>& out,
                             std::vector<std::string>& notes) {
  // Whole window calls get a third of the runs, but at least 5: 30 runs give 10, 9 runs give 5.
  const int windowRuns = std::max(5, runs / 3);
  // The day comes from the dataset's configuration and not from the clock, so the ranges below do
  // not shift with the day of the run. From today - 364 to today, both included, is 365 days.
  const rt::Date today = configOf(d.size).today;

  // Fuel consumption over one year, both days included: the list alone (first page; totals
  // with the first page), then the window.
  const std::vector<std::string> year{ iso(today - 364), iso(today) };
  const std::string nocPage = fasterShape(
      raw, "consumos de un año, 1ª página", [](Shape s) { return nocByDatePage(s, kFuelPage); }, year, notes);
  const auto page = raw.prepare(nocPage), sum = raw.prepare(kNocSum + kNocDates);
  // The year must hold at least one consumption: on an empty range the sums come back as \"\",
  // which std::stod below rejects with an exception.
  const auto rawSum = raw.firstRow(kNocSum + kNocDates, year);
  const std::string consumptions = rowsLabel(rawSum.at(2));
  const std::string firstMachine(rt::clip(raw.firstRow(nocPage, year).at(0)));
  list.fuelOpen(today - 364, today);
  expectSameRows(list.fuelOpenedFirstMachine() == firstMachine, "consumos de un año");
  list.fuelCloseOpened();
  out.push_back({ "consumos (lista sola), 1 año, " + consumptions + " filas: 1ª página",
                  sideBySide(
                      runs, [&] { list.fuelOpen(today - 364, today); }, [&] { raw.run(page, year); },
                      [&] { list.fuelCloseOpened(); }),
                  Target::Raw15 });
  list.fuelCloseOpened();
  list.fuelTotals(today - 364, today);
  // The totals are compared with a relative tolerance, since floating-point sums can differ with
  // the order of adding. A total of 250,000 may be off by 0.25; below 1 the margin stays at
  // 0.000001.
  expectSameRows(std::fabs(list.fuelGallons() - std::stod(rawSum.at(0))) <= 1e-6 * std::max(1.0, list.fuelGallons()) &&
                     std::fabs(list.fuelCost() - std::stod(rawSum.at(1))) <= 1e-6 * std::max(1.0, list.fuelCost()),
                 "totales de los consumos");
  expectSameRows(list.fuelTotalsInDatabase(), "los totales de los consumos no se sumaron en la base");
  // The two reads that the list's totals and the opening of the window are both measured against.
  auto pageAndSum = [&] {
    raw.run(sum, year);
    raw.run(page, year);
  };
  out.push_back({ "consumos (lista sola), 1 año: totales (SUM + 1ª página)",
                  sideBySide(
                      windowRuns, [&] { list.fuelTotals(today - 364, today); }, pageAndSum),
                  Target::Raw15 });

  WindowSide w(d);
  // The window takes its range from these two variables, so they are set before the call.
  w.set("GLO:FECHA_D", year[0]);
  w.set("GLO:FECHA_H", year[1]);
  w.run("KEVLO:SLCNOC", "dump\nclose\n");
  // Both values come from the dump of the call just made. The next run clears it, so the check has
  // to stand before the timing.
  expectSameRows(w.rowsShown("?BROWSE:1") == kFuelPage && w.firstCell("?BROWSE:1") == firstMachine,
                 "Consumos de Combustible: primera página");
  out.push_back({ "Consumos de Combustible (1 año): abrir → 1ª página y totales",
                  sideBySide(
                      windowRuns, [&] { w.run("KEVLO:SLCNOC", "close\n"); }, pageAndSum),
                  Target::Raw15 });

  // The same window on reversed dates, nothing to list or sum, both reads a seek each: what
  // opening a window costs besides its reads.
  const std::vector<std::string> reversed{ year[1], year[0] };
  // BETWEEN with the later date first matches nothing. The page then has 0 rows, while the SUM
  // query still answers its one row.
  w.set("GLO:FECHA_D", reversed[0]);
  w.set("GLO:FECHA_H", reversed[1]);
  w.run("KEVLO:SLCNOC", "dump\nclose\n");
  expectSameRows(w.rowsShown("?BROWSE:1") == 0 && raw.run(page, reversed) == 0, "Consumos de Combustible al revés");
  out.push_back({ "ref.: Consumos de Combustible, fechas al revés: abrir (vacía)",
                  sideBySide(
                      windowRuns, [&] { w.run("KEVLO:SLCNOC", "close\n"); },
                      [&] {
                        raw.run(sum, reversed);
                        raw.run(page, reversed);
                      }),
                  Target::None });

  // Fuel by equipment: opened on the first equipment, then the selection moved to the next
  // equipment on view and back, each move re-reading the consumption list and its totals.
  const std::size_t eqcRows = WindowSide::pageRows("Kelvo$Kelvo001", "?BROWSE:1"),
                    nocRows = WindowSide::pageRows("Kelvo$Kelvo001", "?LIST");
  const std::string eqc = fasterShape(
      raw, "combustible por equipo", [&](Shape s) { return eqcPage(s, eqcRows); }, {}, notes);
  std::vector<std::string> machines;  // of the rows on view (set-up, not measured)
  // Uses the same order as eqcPage, so machines[i] is the equipment on row i of the window. EQC
  // must fill the whole page: past its last row firstRow is empty and at(0) throws.
  for (std::size_t row = 0; row < eqcRows; ++row)
    machines.push_back(raw.firstRow("SELECT A.NRO_MAQUINA FROM EQC A ORDER BY A.NRO_MAQUINA, A.COMB LIMIT 1 OFFSET " +
                                        std::to_string(row),
                                    {})
                           .at(0));
  const auto other = std::find_if(machines.begin(), machines.end(), [&](const auto& m) { return m != machines[0]; });
  // Stands before `*other` is read below, as there is no such element when the whole page belongs
  // to one equipment.
  expectSameRows(other != machines.end(), "dos equipos en la primera página de Combustible por Equipo");
  // The script counts rows from 1: for equipment A, A, B the index is 2 and the row is \"3\".
  const std::string otherRow = std::to_string(other - machines.begin() + 1);
  const std::vector<std::string> m1{ machines[0] }, m2{ *other };
  const std::string nocOf = fasterShape(
      raw, "consumos de un equipo", [&](Shape s) { return nocOfPage(s, nocRows); }, m1, notes);
  const auto eqcStatement = raw.prepare(eqc), nocOfStatement = raw.prepare(nocOf),
             sumOf = raw.prepare(kNocSum + kNocOf);
  // One selection costs two reads, the page of consumption and its totals.
  auto consumptionOf = [&](const std::vector<std::string>& machine) {
    raw.run(nocOfStatement, machine);
    raw.run(sumOf, machine);
  };
  auto shownOf = [&](const std::vector<std::string>& machine) {
    // The list shows no more than a page: 40 consumptions with room for 12 give 12, while 5 give
    // 5.
    return std::min<std::size_t>(nocRows, std::stoull(raw.firstRow(kNocSum + kNocOf, machine).at(2)));
  };
  // Only the second dump is looked at. The selection has moved by then, so ?LIST must hold the
  // other equipment's rows, while ?BROWSE:1 still starts with the first one.
  w.run("KEVLO:SLCEQC", "dump\nselect ?BROWSE:1 " + otherRow + "\ndump\nclose\n");
  expectSameRows(w.firstCell("?BROWSE:1") == rt::clip(machines[0]) && w.rowsShown("?BROWSE:1") == eqcRows &&
                     w.rowsShown("?LIST") == shownOf(m2),
                 "Combustible por Equipo: consumos del equipo " + *other);
  const PairTimes open = sideBySide(
      windowRuns, [&] { w.run("KEVLO:SLCEQC", "close\n"); },
      [&] {
        raw.run(eqcStatement, {});
        consumptionOf(m1);
      });
  out.push_back({ "Combustible por Equipo: abrir → equipos, consumos y totales", open, Target::Raw15 });
  std::string moves;
  // Each pass selects the other row and then row 1 again, so each selection lands on a different
  // equipment from the one before. 100 passes make 200 moves.
  for (int i = 0; i < kMoves; ++i) moves += "select ?BROWSE:1 " + otherRow + "\nselect ?BROWSE:1 1\n";
  // The second call only opens and closes the window; it is the cost to be taken off before
  // dividing by the 200 moves.
  const double listMove = perAction(
      windowRuns, 2 * kMoves, [&] { w.run("KEVLO:SLCEQC", moves + "close\n"); },
      [&] { w.run("KEVLO:SLCEQC", "close\n"); });
  // The same m2, m1 sequence as the script, divided by the same 200. There is no window to open on
  // this side, so nothing is taken off.
  const double rawMove = timed(windowRuns,
                               [&] {
                                 for (int i = 0; i < kMoves; ++i) {
                                   consumptionOf(m2);
                                   consumptionOf(m1);
                                 }
                               }) /
                         (2 * kMoves);
  out.push_back(
      { "Combustible por Equipo: otra selección → consumos y totales", { listMove, rawMove }, Target::Raw15 });

  // The repairs overdue on the reference day.
  const std::vector<std::string> limitDay{ iso(today) };
  const std::string overdue = rowsLabel(raw.firstRow("SELECT COUNT(*) FROM (" + kNrpOverdue + ") A", limitDay).at(0));
  // GLO:FECHA_H was last set to the earlier date of the reversed range, so it has to be set again
  // for this window.
  w.set("GLO:FECHA_H", limitDay[0]);
  w.run("KEVLO:SLCNRPVENC", "dump\nclose\n");
  const std::size_t repairRows = WindowSide::pageRows("Kelvo$Kelvo031", "?BROWSE:1");
  const std::string nrpPage = kNrpOverdue + kNrpByMachine + limit(repairRows);
  const auto firstRepair = raw.firstRow(nrpPage, limitDay);
  // The emptiness test comes first because at(1) needs a row. The window's first cell corresponds
  // to the second column of NRP, hence index 1.
  expectSameRows(!firstRepair.empty() && w.rowsShown("?BROWSE:1") == raw.once(nrpPage, limitDay) &&
                     w.firstCell("?BROWSE:1") == rt::clip(firstRepair.at(1)),
                 "Reparaciones Pendientes de Llegar: primera página");
  const auto nrp = raw.prepare(nrpPage);
  // The list alone is given the row count and first cell that the window has just shown, so this
  // must come before any other w.run.
  out.push_back(windowListFirstPage("Reparaciones vencidas (lista sola): 1ª página", list,
                                    ListSide::WindowList::Overdue, w.rowsShown("?BROWSE:1"),
                                    std::string(rt::clip(firstRepair.at(1))), runs, [&] { raw.run(nrp, limitDay); }));
  out.push_back({ "Reparaciones vencidas (" + overdue + " filas): abrir → 1ª página",
                  sideBySide(
                      windowRuns, [&] { w.run("KEVLO:SLCNRPVENC", "close\n"); }, [&] { raw.run(nrp, limitDay); }),
                  Target::Raw15 });
}

}  // namespace kelvo::bench
