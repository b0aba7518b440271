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
  const PairTimes t = sideBySide(
      15, [&] { raw.run(a, params); }, [&] { raw.run(b, params); });
  const bool join = t.raw < t.list;
  notes.push_back(name + ": " + (join ? "unión simple" : "subconsulta paginada") + " (" + ms(join ? t.raw : t.list) +
                  " ms; la otra " + ms(join ? t.list : t.raw) + " ms)");
  return join ? joined : paged;
}

void expectSameRows(bool same, const std::string& what) {
  if (!same) throw std::runtime_error("La ventana y el SQL directo no leen las mismas filas: " + what);
}

}  // namespace kelvo::bench
