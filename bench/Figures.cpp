/*
 * Checks that two ways of reading a page agree before timing them. One function picks the quicker
 * SQL shape for the raw side; the other times a window's list against such a page. A disagreement
 * throws, so no figure is produced from different rows.
 */
#include "bench/Figures.h"

#include <stdexcept>

namespace kelvo::bench {

std::string fasterShape(RawDb& raw, const std::string& name, const std::function<std::string(Shape)>& page,
                        const std::vector<std::string>& params, std::vector<std::string>& notes) {
  const std::string paged = page(Shape::Paged), joined = page(Shape::Joined);
  const auto a = raw.prepare(paged), b = raw.prepare(joined);
  std::vector<std::string> lastA, lastB;
  expectSameRows(raw.run(a, params, &lastA) == raw.run(b, params, &lastB) && lastA == lastB,
                 "las dos formas de " + name);
  // The pair's field names do not fit here: list holds the paged shape's median and raw the joined
  // one's. On a tie the paged shape wins.
  const PairTimes t = sideBySide(
      15, [&] { raw.run(a, params); }, [&] { raw.run(b, params); });
  const bool join = t.raw < t.list;
  notes.push_back(name + ": " + (join ? "unión simple" : "subconsulta paginada") + " (" + ms(join ? t.raw : t.list) +
                  " ms; la otra " + ms(join ? t.list : t.raw) + " ms)");
  return join ? joined : paged;
}

Figure windowListFirstPage(const std::string& name, ListSide& list, ListSide::WindowList which, std::size_t rows,
                           const std::string& firstCell, int runs, const std::function<void()>& rawPage) {
  list.windowListOpen(which);
  expectSameRows(list.windowListOpenedRows() == rows && list.windowListOpenedFirstCell() == firstCell, name);
  list.windowListCloseOpened();
  // The close runs untimed ahead of each run, so a timed open never includes destroying the
  // previous window.
  Figure f{ name,
            sideBySide(
                runs, [&] { list.windowListOpen(which); }, rawPage, [&] { list.windowListCloseOpened(); }),
            Target::Raw15 };
  list.windowListCloseOpened();
  return f;
}

void expectSameRows(bool same, const std::string& what) {
  if (!same) throw std::runtime_error("La ventana y el SQL directo no leen las mismas filas: " + what);
}

}  // namespace kelvo::bench
