#include "bench/HistoryWindows.h"

#include <algorithm>
#include <functional>

#include "bench/WindowSide.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/Summary.h"

namespace kelvo::bench {
namespace {

constexpr int kPages = 50;  // pages back from the end in one window call

// HMPLLAVE4 (by date) and HMPLLAVE (by equipment), forwards and backwards; PostgreSQL's keys
// hold a missing date first.
const std::string kByDate = " ORDER BY A.F_MP NULLS FIRST, A.NRO_MAQUINA, A.PERIOD";
const std::string kByDateBack = " ORDER BY A.F_MP DESC NULLS LAST, A.NRO_MAQUINA DESC, A.PERIOD DESC";
const std::string kByMachine = " ORDER BY A.NRO_MAQUINA, A.PERIOD, A.F_MP NULLS FIRST";
const std::string kByMachineBack = " ORDER BY A.NRO_MAQUINA DESC, A.PERIOD DESC, A.F_MP DESC NULLS LAST";
const std::string kYear = " WHERE A.F_MP BETWEEN ? AND ?";
const std::string kBeforeByDate = " WHERE A.F_MP BETWEEN ? AND ? AND (A.F_MP, A.NRO_MAQUINA, A.PERIOD) < (?, ?, ?)";
const std::string kBeforeByMachine = " WHERE (A.NRO_MAQUINA, A.PERIOD, A.F_MP) < (?, ?, ?)";
// The rows of one maintenance (NRO_MAQUINA, PERIOD, F_MP), in their key's order.
const std::string kOfOne = " WHERE A.NRO_MAQUINA = ? AND A.PERIOD = ? AND A.F_MP = ?";
std::string childOrder(const std::string& last) {
  return " ORDER BY A.NRO_MAQUINA, A.PERIOD, A.F_MP NULLS FIRST, A." + last;
}

// A page of the history with the period's and the equipment's descriptions.
std::string historyPage(Shape shape, const std::string& where, const std::string& order, std::size_t rows) {
  return pageSql(shape, "HMP", ", T.DESCRIP, M.DESCRIPCION",
                 " LEFT JOIN TPE T ON T.PERIOD = A.PERIOD LEFT JOIN MAQ M ON M.NRO_MAQUINA = A.NRO_MAQUINA", where,
                 order, limit(rows));
}

std::string iso(rt::Date d) { return rt::isoFromDate(d); }

// The raw statements of the detail panel of one maintenance: its instructions, its crews
// with their catalogue and their hours summed, its materials with theirs.
struct Panel {
  RawDb& raw;
  RawDb::Handle instructions, crews, hours, materials;

  Panel(RawDb& r, const std::string& resource, const std::vector<std::string>& key, std::vector<std::string>& notes)
      : raw(r) {
    const std::size_t hinRows = WindowSide::pageRows(resource, "?LIST"),
                      hcdRows = WindowSide::pageRows(resource, "?LIST:2"),
                      hmtRows = WindowSide::pageRows(resource, "?LIST:3");
    instructions = raw.prepare("SELECT * FROM HIN A" + kOfOne + childOrder("SEC") + limit(hinRows));
    // A child page of the maintenance joined to its catalogue, in the faster shape.
    auto child = [&](const char* name, const char* table, const char* columns, const char* join, const char* last,
                     std::size_t rows) {
      return raw.prepare(fasterShape(
          raw, name, [&](Shape s) { return pageSql(s, table, columns, join, kOfOne, childOrder(last), limit(rows)); },
          key, notes));
    };
    crews = child("cuadrillas de un mantenimiento", "HCD", ", T.DESCRIP, T.SUPERVISOR",
                  " LEFT JOIN TCU T ON T.NMB_CUAD = A.NMB_CUAD", "NMB_CUAD", hcdRows);
    hours = raw.prepare("SELECT SUM(A.HORAS_EST), SUM(A.HORAS_REAL), COUNT(*) FROM HCD A" + kOfOne);
    materials = child("materiales de un mantenimiento", "HMT", ", T.DESCRIPCION",
                      " LEFT JOIN TMA T ON T.MATERIAL = A.MATERIAL", "MATERIAL", hmtRows);
  }

  void run(const std::vector<std::string>& key) {
    raw.run(instructions, key);
    raw.run(crews, key);
    raw.run(hours, key);
    raw.run(materials, key);
  }
};

// One history window: opened (its first page with the panel of its first row), then taken to
// its last page and paged back kPages times (each page with the panel of a row of it).
// `firstPage`, `before`: the raw pages forwards, and backwards from a key (F_MP, NRO_MAQUINA,
// PERIOD by date; NRO_MAQUINA, PERIOD, F_MP by equipment) after `params`.
struct HistoryCase {
  std::string entry, resource, label;
  std::vector<std::string> params{};
  std::function<std::string(Shape, std::size_t)> firstPage, lastPage, before;
  bool byDate = false;
  std::string alone{};  // when named: the window's main list alone too (`which`), its first page
  ListSide::WindowList which{};
};

void measureCase(const HistoryCase& c, WindowSide& w, ListSide& list, RawDb& raw, int runs, std::vector<Figure>& out,
                 std::vector<std::string>& notes) {
  const int windowRuns = std::max(5, runs / 3);
  const std::size_t rows = WindowSide::pageRows(c.resource, "?BROWSE:1");
  const std::string first = fasterShape(
      raw, c.label + ", 1ª página", [&](Shape s) { return c.firstPage(s, rows); }, c.params, notes);
  const auto top = raw.firstRow(first, c.params);
  // A.* of HMP starts NRO_MAQUINA, PERIOD, F_MP: the key of the panel's rows.
  auto panelKey = [](const std::vector<std::string>& row) {
    return std::vector<std::string>(row.begin(), row.begin() + 3);
  };
  Panel panel(raw, c.resource, panelKey(top), notes);
  w.run(c.entry, "dump\nclose\n");
  expectSameRows(w.rowsShown("?BROWSE:1") == rows && w.firstCell("?BROWSE:1") == rt::clip(top.at(0)),
                 c.label + ": primera página");
  const auto firstStatement = raw.prepare(first);
  if (!c.alone.empty())
    out.push_back(windowListFirstPage(c.alone, list, c.which, rows, std::string(rt::clip(top.at(0))), runs,
                                      [&] { raw.run(firstStatement, c.params); }));
  const PairTimes open = sideBySide(
      windowRuns, [&] { w.run(c.entry, "close\n"); },
      [&] {
        raw.run(firstStatement, c.params);
        panel.run(panelKey(top));
      });
  out.push_back({ c.label + ": abrir → 1ª página y panel", open, Target::Raw15 });

  // Backwards from the last page: the raw side seeks each page before the last row read.
  const std::string last = c.lastPage(Shape::Paged, rows);
  const std::string before = fasterShape(
      raw, c.label + ", página anterior", [&](Shape s) { return c.before(s, rows); },
      [&] {
        auto p = c.params;
        const auto end = raw.firstRow(last, c.params);
        const auto k = c.byDate ? std::vector<std::string>{ end.at(2), end.at(0), end.at(1) } : panelKey(end);
        p.insert(p.end(), k.begin(), k.end());
        return p;
      }(),
      notes);
  const auto lastStatement = raw.prepare(last), beforeStatement = raw.prepare(before);
  auto walkBack = [&] {
    std::vector<std::string> row;
    raw.run(lastStatement, c.params, &row);
    for (int i = 0; i < kPages; ++i) {
      auto p = c.params;
      const auto k = c.byDate ? std::vector<std::string>{ row.at(2), row.at(0), row.at(1) } : row;
      p.insert(p.end(), k.begin(), k.end());
      raw.run(beforeStatement, p, &row);
      panel.run(row);
    }
  };
  const std::string end = "popup ?BROWSE:1 Último\n";
  std::string back = end;
  for (int i = 0; i < kPages; ++i) back += "popup ?BROWSE:1 \"Página anterior\"\n";
  const double listPage = perAction(
      windowRuns, kPages, [&] { w.run(c.entry, back + "close\n"); }, [&] { w.run(c.entry, end + "close\n"); });
  const double rawPage = perAction(windowRuns, kPages, walkBack, [&] {
    std::vector<std::string> row;
    raw.run(lastStatement, c.params, &row);
  });
  Figure depth{ c.label + ": página anterior al final", { listPage, rawPage }, Target::FirstPage12 };
  depth.base = open.list;
  out.push_back(depth);
}

}  // namespace

void measureHistoryWindows(const Dataset& d, RawDb& raw, ListSide& list, int runs, std::vector<Figure>& out,
                           std::vector<std::string>& notes) {
  const rt::Date today = configOf(d.size).today;
  WindowSide w(d);

  const std::vector<std::string> year{ iso(today - 364), iso(today) };
  w.set("GLO:FECHA_D", year[0]);
  w.set("GLO:FECHA_H", year[1]);
  notes.push_back("Preventivos Realizados (1 año): " +
                  tools::groupedNumber(std::stoll(raw.firstRow("SELECT COUNT(*) FROM HMP A" + kYear, year).at(0))) +
                  " mantenimientos en el rango");
  measureCase({ .entry = "KEVLO:SLCHMPFECH",
                .resource = "Kelvo$Kelvo018",
                .label = "Preventivos Realizados (1 año)",
                .params = year,
                .firstPage = [](Shape s, std::size_t rows) { return historyPage(s, kYear, kByDate, rows); },
                .lastPage = [](Shape s, std::size_t rows) { return historyPage(s, kYear, kByDateBack, rows); },
                .before = [](Shape s, std::size_t rows) { return historyPage(s, kBeforeByDate, kByDateBack, rows); },
                .byDate = true,
                .alone = "Preventivos Realizados (lista sola), 1 año: 1ª página",
                .which = ListSide::WindowList::DoneByDate },
              w, list, raw, runs, out, notes);
  measureCase(
      { .entry = "KEVLO:SLCHMP",
        .resource = "Kelvo$Kelvo004",
        .label = "Consulta Historico de Mantenimiento",
        .firstPage = [](Shape s, std::size_t rows) { return historyPage(s, "", kByMachine, rows); },
        .lastPage = [](Shape s, std::size_t rows) { return historyPage(s, "", kByMachineBack, rows); },
        .before = [](Shape s, std::size_t rows) { return historyPage(s, kBeforeByMachine, kByMachineBack, rows); } },
      w, list, raw, runs, out, notes);
}

}  // namespace kelvo::bench
