/*
 * Turns the demo plant into table rows, one table and one unit at a time. Each table is a
 * TableSource with column names, a unit count and a fill function; next() calls the fill for the
 * following unit when its buffered rows run out, and the fill writes cells from left to right
 * through a RowWriter. Tables with several units use an equipment, a crew, a worker or a workshop
 * as the unit, while catalogues have a single one. Child tables compute the same plan or history
 * again from the shared Model, which is what makes their keys agree with the parent rows. Some
 * fills keep running numbers between calls, so units must be filled once and in ascending order.
 * Values also depend on the order of the random draws: a draw added or moved changes the rows that
 * follow it in that stream.
 */
#include "tools/Sources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/Random.h"

namespace kelvo::tools {

using namespace catalog;

// --- rows -------------------------------------------------------------------------------------

bool isValidUtf8(std::string_view text) {
  // Decodes one code point per turn and stops at the first malformed sequence. An empty text never
  // enters the loop and is valid.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    // The high bits of the lead byte give the number of continuation bytes, and its low bits start
    // the code point. For the bytes C3 B1, extra is 1 and cp starts at 3; the second byte adds its
    // six bits, (3 << 6) | 0x31 = 0xF1, which is ñ.
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
      return false;
    }
    // The sequence takes extra + 1 bytes, so extra bytes left is already one too few. Testing this
    // first keeps the loop below from reading p[k] past the end of a text cut in the middle of a
    // character.
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    // Smallest code point that needs each number of continuation bytes; entry 0 is a filler, since
    // ASCII was handled above. This refuses overlong forms such as C0 80, which decodes to 0
    // although two bytes must give at least 0x80. Surrogates and values above 0x10FFFF are not
    // characters either.
    static constexpr std::uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

// Moves to the next column and returns its text, created if the cell was null. A cell that already
// has text keeps its old content and its memory, so callers must assign to it, not append. Writing
// past the last column throws, which catches a fill that does not match its column list.
std::string& RowWriter::slot() {
  if (column_ >= row_->size()) throw std::logic_error("fila con más valores que columnas");
  auto& cell = (*row_)[column_++];
  if (!cell) cell.emplace();
  return *cell;
}

// Copies the value, so a caller may reuse its buffer for the next cell. An empty value is stored
// as empty text, which is not the same as null().
RowWriter& RowWriter::text(std::string_view value) {
  slot().assign(value);
  return *this;
}

// The longest 64-bit integer takes 20 characters with its sign, so the buffer cannot overflow.
// to_chars writes no terminating zero; the returned pointer marks the end.
RowWriter& RowWriter::integer(std::int64_t value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  slot().assign(buffer, end);
  return *this;
}

RowWriter& RowWriter::real(double value) {
  // Shortest text that reads back as the same double: 2.25, 1.5, 1234.56.
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars ignores
  // the locale, so the decimal separator is a point on every machine.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  slot().assign(buffer, end);
  return *this;
}

// Writes YYYY-MM-DD. Date 0 stands for no date and becomes null, as with the return date of a
// repair still out.
RowWriter& RowWriter::date(rt::Date value) {
  if (value == 0) return null();
  const rt::Ymd ymd = rt::ymdFromDate(value);
  // A year of 0 is taken as a failed conversion and stops the generation, so that no false date
  // gets into a row.
  if (ymd.year == 0) throw std::logic_error("fecha fuera de rango en el generador");
  // Digits are taken one by one to keep the width fixed with leading zeros: month 3 gives '0' and
  // '3'. The first digit is year / 1000 with no remainder taken, so this holds for years up to
  // 9999. The array has no terminating zero, hence the explicit length below.
  const char buffer[10] = { static_cast<char>('0' + ymd.year / 1000),
                            static_cast<char>('0' + ymd.year / 100 % 10),
                            static_cast<char>('0' + ymd.year / 10 % 10),
                            static_cast<char>('0' + ymd.year % 10),
                            '-',
                            static_cast<char>('0' + ymd.month / 10),
                            static_cast<char>('0' + ymd.month % 10),
                            '-',
                            static_cast<char>('0' + ymd.day / 10),
                            static_cast<char>('0' + ymd.day % 10) };
  slot().assign(buffer, 10);
  return *this;
}

// Uses up a column like the other writers, so the cells after it stay in place. It does not go
// through slot(), which would turn a null cell into empty text.
RowWriter& RowWriter::null() {
  if (column_ >= row_->size()) throw std::logic_error("fila con más valores que columnas");
  (*row_)[column_++].reset();
  return *this;
}

// Hands out an already allocated row if one is free and adds a new one only when all are in use. A
// reused row can still hold cells of an earlier one, so a fill must write every column. The writer
// points into rows_: finish one row before asking for the next.
RowWriter Rows::add() {
  if (used_ == rows_.size()) rows_.emplace_back(columns_);
  return RowWriter(rows_[used_++]);
}

// rows_ takes its width from the member columns_, because the parameter of that name has been
// moved from by then. This needs columns_ to be declared before rows_ in the class.
TableSource::TableSource(std::string table, std::vector<std::string> columns, std::size_t units, Fill fill)
    : table_(std::move(table)),
      columns_(std::move(columns)),
      units_(units),
      fill_(std::move(fill)),
      rows_(columns_.size()) {}

// Gives the next row, or false once all units are used up. It loops because a unit may yield
// nothing: if unit 0 writes no rows and unit 1 writes three, the first call fills both and returns
// the first of the three.
bool TableSource::next(Row& row) {
  while (position_ >= rows_.size()) {
    if (unit_ >= units_) return false;
    rows_.clear();
    position_ = 0;
    // unit_ advances with the call, so a unit is filled exactly once and in order. The running
    // numbers of NOC, NAC and NRP rely on this.
    fill_(unit_++, rows_);
  }
  // The swap below gives the caller the finished row and keeps the caller's old one for reuse,
  // with the memory of its strings. Resizing first makes sure the row taken in has the right
  // number of cells.
  row.resize(columns_.size());
  std::swap(row, rows_[position_++]);
  return true;
}

// --- the tables -------------------------------------------------------------------------------

namespace {

using ModelPtr = std::shared_ptr<const Model>;

// Draws one first name and then two surnames, which may turn out equal. Both strings are
// overwritten, so callers can pass the same ones again.
void personName(Rng& rng, std::string& first, std::string& last) {
  first.assign(rng.pick(firstNames()));
  last.assign(rng.pick(surnames()));
  last += ' ';
  last += rng.pick(surnames());
}

// Column names and the calls that write a row are matched by position alone, so a change to one
// list needs the same change in the other.
std::unique_ptr<TableSource> source(std::string table, std::vector<std::string> columns, std::size_t units,
                                    TableSource::Fill fill) {
  return std::make_unique<TableSource>(std::move(table), std::move(columns), units, std::move(fill));
}

// A catalogue: all its rows come from one unit.
std::unique_ptr<TableSource> catalogue(std::string table, std::vector<std::string> columns,
                                       std::function<void(Rows&)> fill) {
  // The unit index is dropped, as a single call writes the whole table.
  return source(std::move(table), std::move(columns), 1, [fill](std::size_t, Rows& rows) { fill(rows); });
}

// PRO is the one table here that reads the model. The lambda copies the shared pointer, so the
// model lives at least as long as the table.
GenerationStep catalogues(const ModelPtr& model) {
  GenerationStep step{ "Catálogos", {} };
  step.tables.push_back(catalogue("TPE", { "PERIOD", "DESCRIP" }, [](Rows& rows) {
    for (const auto& p : periods()) rows.add().text(p.code).text(p.name);
  }));
  step.tables.push_back(catalogue("UOP", { "UO", "DESCRIPCION" }, [](Rows& rows) {
    for (const auto& u : units()) rows.add().text(u.code).text(u.description);
  }));
  step.tables.push_back(catalogue("TCO", { "COMB", "DESCRIP" }, [](Rows& rows) {
    for (const auto& f : fuels()) rows.add().text(f.code).text(f.name);
  }));
  // One workshop per unit. code and name are kept in the closure so that their memory serves the
  // next workshop, which is why the lambda is mutable.
  step.tables.push_back(source("PRO", { "PROVEEDOR", "NOMBRE" }, model->workshopCount(),
                               [model, code = std::string(), name = std::string()](std::size_t i, Rows& rows) mutable {
                                 model->workshop(i, code, name);
                                 rows.add().text(code).text(name);
                               }));
  step.tables.push_back(catalogue("TIN", { "NRO_INST", "INSTRUCCION" }, [](Rows& rows) {
    const auto list = instructions();
    // The number comes from the position in the catalogue through instructionNumber(), the same
    // function INS uses, so a plan's instruction numbers match these rows.
    for (std::size_t n = 0; n < list.size(); ++n) rows.add().integer(instructionNumber(n)).text(list[n].text);
  }));
  step.tables.push_back(catalogue("TMA", { "MATERIAL", "DESCRIPCION" }, [](Rows& rows) {
    for (const auto& m : materials()) rows.add().text(m.code).text(m.description);
  }));
  return step;
}

// Built from the catalogue alone, without the model, so these rows are the same for any seed,
// scale and reference date.
GenerationStep organisation() {
  GenerationStep step{ "Organización y clasificaciones", {} };
  step.tables.push_back(catalogue("ARE", { "AREA", "DESCRIPCION" }, [](Rows& rows) {
    for (const auto& a : areas()) rows.add().text(a.code).text(a.name);
  }));
  step.tables.push_back(catalogue("DPT", { "DPTO", "DESCRIPCION" }, [](Rows& rows) {
    for (const auto& d : departments()) rows.add().text(d.code).text(d.name);
  }));
  step.tables.push_back(catalogue("DTR", { "INDICE", "CLASIFICA", "NOMBRE", "IND_CIA" }, [](Rows& rows) {
    for (const auto& c : classifications()) {
      rows.add().text(c.index).text(c.identifier).text(c.label).integer(c.perCompany ? 1 : 0);
    }
  }));
  step.tables.push_back(catalogue("DTS", { "CLASIFICA", "CODIGO", "DESCRIPCION" }, [](Rows& rows) {
    const auto list = classifications();
    // c is both the position in classifications() and the key for its values. A classification
    // with no general values writes nothing here; those that belong to one company go to DTX.
    for (std::size_t c = 0; c < list.size(); ++c) {
      for (const auto& v : generalValues(c)) rows.add().text(list[c].identifier).text(v.code).text(v.name);
    }
  }));
  step.tables.push_back(catalogue("DTX", { "CLASIFICA", "CODIGO", "COMPANIA", "DESCRIPCION" }, [](Rows& rows) {
    const auto list = classifications();
    for (std::size_t c = 0; c < list.size(); ++c) {
      for (std::size_t company = 0; company < companies().size(); ++company) {
        for (const auto& v : companyValues(c, company)) {
          rows.add().text(list[c].identifier).text(v.code).text(companies()[company].code).text(v.name);
        }
      }
    }
  }));
  step.tables.push_back(catalogue("TRC", { "COMPANIA", "INDICE" }, [](Rows& rows) {
    for (const auto& company : companies()) {
      const auto list = classifications();
      for (std::size_t c = 0; c < list.size(); ++c) {
        // Bit c of the mask stands for the classification at position c: a mask of 5 gives rows
        // for positions 0 and 2. classificationValue() tests the same bit, so MSI leaves blank the
        // classifications that TRC does not list for the company.
        if (company.classificationsUsed & (1u << c)) rows.add().text(company.code).text(list[c].index);
      }
    }
  }));
  step.tables.push_back(catalogue("MTD", { "INDICE", "SEC", "TEXTO" }, [](Rows& rows) {
    const auto list = classifications();
    for (std::size_t c = 0; c < list.size(); ++c) {
      // The line number starts again at 1 for each classification.
      int sec = 1;
      for (auto line : classificationNotes(c)) rows.add().text(list[c].index).integer(sec++).text(line);
    }
  }));
  return step;
}

GenerationStep crewsAndWorkers(const ModelPtr& model) {
  GenerationStep step{ "Cuadrillas y trabajadores", {} };
  step.tables.push_back(source("TCU", { "NMB_CUAD", "DESCRIP", "SUPERVISOR", "NRO_H" }, model->crews().size(),
                               [model](std::size_t n, Rows& rows) {
                                 const Crew& c = model->crews()[n];
                                 rows.add().text(c.code).text(c.name).text(c.supervisor).integer(c.recordedMen);
                               }));
  step.tables.push_back(source(
      "TTR", { "EMPLEADO", "APPELLIDO", "NOMBRE" }, static_cast<std::size_t>(model->workerCount()),
      [model, code = std::string(), first = std::string(), last = std::string()](std::size_t n, Rows& rows) mutable {
        // A stream of its own for each worker, so a name does not depend on how many workers were
        // written before it.
        Rng rng(model->seed(), kWorkerStream, n);
        // Units count from 0 and workers from 1, so unit 16 writes E00017. TCT below uses these
        // same numbers through firstWorker.
        Model::workerCode(static_cast<int>(n) + 1, code);
        personName(rng, first, last);
        rows.add().text(code).text(last).text(first);
      }));
  step.tables.push_back(source("TCT", { "NMB_CUAD", "EMPLEADO" }, model->crews().size(),
                               [model, code = std::string()](std::size_t n, Rows& rows) mutable {
                                 const Crew& c = model->crews()[n];
                                 // A crew's workers have consecutive numbers: three workers
                                 // starting at 10 are 10, 11 and 12.
                                 for (int w = 0; w < c.workers; ++w) {
                                   Model::workerCode(c.firstWorker + w, code);
                                   rows.add().text(c.code).text(code);
                                 }
                                 if (n == model->crewWithMissingWorker())
                                   rows.add().text(c.code).text(model->missingWorker());
                               }));
  return step;
}

// HIN keeps an instruction's text in the row, as much as its 80 characters hold: a longer
// text is cut after its last whole word.
std::string historyText(std::string_view text) {
  std::string out = rt::utf8Left(text, 80);
  // Sizes are in bytes on both sides, so a smaller result means the text was cut.
  if (out.size() < text.size()) {
    const auto space = out.rfind(' ');
    // The space must lie in the second half of what was kept; otherwise a long last word would
    // cost most of the text. With 80 bytes kept, a last space at 72 leaves 72 bytes, but one at 30
    // is ignored and the word stays cut.
    if (space != std::string::npos && space > out.size() / 2) out.resize(space);
  }
  // Runs for uncut texts too, so trailing spaces, commas, semicolons and colons go in either case.
  // A full stop stays.
  while (!out.empty() && (out.back() == ' ' || out.back() == ',' || out.back() == ';' || out.back() == ':')) {
    out.pop_back();
  }
  return out;
}

// Cuts the instruction texts once, on the first call, instead of for each history row. Positions
// match instructions(), so a catalogue index serves for both.
const std::vector<std::string>& historyInstructionTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& i : instructions()) out.push_back(historyText(i.text));
    return out;
  }();
  return texts;
}

// Per-equipment tables share this: the equipment's number, computed once per unit.
struct EquipmentScratch {
  // Each table's closure holds its own copy, so reading two tables in turn does not mix their
  // values. Strings and vectors keep their memory from one equipment to the next.
  std::string number, text;
  EquipmentPlan plan;
  std::vector<HistoryEntry> history;
};

// Finds the code of one classification for equipment i. Some come from the company's lists, some
// from the kind of equipment and one from the equipment's own level. The case numbers are
// positions in classifications(), which must also be the order of the MSI columns from SUCURSAL
// on.
std::string_view classificationValue(const Model& model, std::size_t i, std::size_t classification) {
  const Equipment& e = model.equipment(i);
  const CompanyInfo& company = companies()[e.company];
  // A classification the company does not use gives empty text, so the caller still fills the
  // column and the next ones do not shift.
  if (!(company.classificationsUsed & (1u << classification))) return {};
  const KindInfo& k = model.kind(i);
  switch (classification) {
    case 0:
      return company.sucursales[e.sucursal].code;
    case 1:
      return k.area;
    case 2:
      return k.seccion;
    case 3:
      return company.ubicaciones[e.ubicacion].code;
    case 4:
      return k.depto;
    case 5:
      return k.oficio;
    case 6:
      return levels()[e.level].code;
    case 7:
      // The remainder fits the kind's number to lists of different lengths: 7 in a company with
      // three cost centres picks entry 1. The list must not be empty.
      return company.centrosDeCosto[static_cast<std::size_t>(k.ccosto) % company.centrosDeCosto.size()].code;
    case 8:
      return k.grupo;
    case 9:
      return k.subgrupo;
    default:
      return {};
  }
}

GenerationStep equipmentAndPlan(const ModelPtr& model) {
  GenerationStep step{ "Equipos y plan preventivo", {} };
  const std::size_t fleet = model->equipmentCount();
  step.tables.push_back(source("MAQ", { "NRO_MAQUINA", "DESCRIPCION" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 model->number(i, s.number);
                                 rows.add().text(s.number).text(model->description(i));
                               }));
  step.tables.push_back(source("MAQA", { "NRO_MAQ_P", "NRO_MAQ_H" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 const auto principal = model->equipment(i).principal;
                                 // Most of the work is skipped for equipment without a principal:
                                 // the unit simply yields no row and next() goes on.
                                 if (principal < 0) return;
                                 // Both numbers are needed at once in the row, so the principal's
                                 // goes into the spare text buffer.
                                 model->number(static_cast<std::size_t>(principal), s.text);
                                 model->number(i, s.number);
                                 rows.add().text(s.text).text(s.number);
                               }));
  step.tables.push_back(
      source("MSI", { "NRO_MAQUINA", "PERIOD",      "DESCRIPCION", "ESTADO",   "CUMPL",    "F_MP",  "TIPO_MP",
                      "UO_Q_REF",    "UO_Q_ALERTA", "UO_AP",       "COMPANIA", "SUCURSAL", "AREA",  "SECCION",
                      "UBICACION",   "DPTO",        "OFICIO",      "NIVEL",    "CCOSTO",   "GRUPO", "SUBGRUPO" },
             fleet, [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
               planFor(*model, i, s.plan);
               if (s.plan.items.empty()) return;
               model->number(i, s.number);
               const std::string_view company = companies()[model->equipment(i).company].code;
               for (const PlanItem& item : s.plan.items) {
                 const PeriodInfo& period = periods()[item.period];
                 planDescription(item, s.text);
                 // The flags are single characters; a terminating zero makes them strings that
                 // text() can take.
                 const char estado[2] = { item.estado, 0 }, cumpl[2] = { item.cumpl, 0 };
                 // The writer is kept in a variable because the row is written in several
                 // statements; it remembers the column it has reached.
                 RowWriter row = rows.add();
                 row.text(s.number).text(period.code).text(s.text).text(estado).text(cumpl).date(item.next);
                 row.text(period.byUnits ? "U" : "P").real(item.ref).real(item.alert).real(item.reported).text(company);
                 // Eleven columns are written above and the list has 21, so this loop must give
                 // exactly ten. One more classification would throw in slot(), and one fewer would
                 // leave a column unwritten.
                 for (std::size_t c = 0; c < classifications().size(); ++c) row.text(classificationValue(*model, i, c));
               }
             }));
  step.tables.push_back(source("CUA", { "NRO_MAQUINA", "PERIOD", "NMB_CUAD", "HORAS_EST", "HORAS_REAL" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 // The plan is computed again and comes out the same as for MSI,
                                 // so the equipment and period here match a row there. An empty
                                 // plan needs no test, as the loop then writes nothing.
                                 planFor(*model, i, s.plan);
                                 model->number(i, s.number);
                                 for (const PlanItem& item : s.plan.items) {
                                   for (int c = 0; c < item.crewCount; ++c) {
                                     rows.add()
                                         .text(s.number)
                                         .text(periods()[item.period].code)
                                         .text(model->crews()[item.crew[c]].code)
                                         .real(item.hoursEst[c])
                                         .real(item.hoursReal[c]);
                                   }
                                 }
                               }));
  step.tables.push_back(source("INS", { "NRO_MAQUINA", "PERIOD", "SEC", "NRO_INST", "F_CUMPL" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 planFor(*model, i, s.plan);
                                 model->number(i, s.number);
                                 for (const PlanItem& item : s.plan.items) {
                                   for (int n = 0; n < item.instructionCount; ++n) {
                                     // The marker is not a catalogue index, so it has to be
                                     // replaced before instructionNumber() sees it.
                                     const int number = item.instruction[n] == kMissingInstructionSlot
                                                            ? kMissingInstruction
                                                            : instructionNumber(item.instruction[n]);
                                     // Sequence numbers go up in tens: the first three
                                     // instructions are 10, 20 and 30. The position n also selects
                                     // the completion date, and a date of 0 is written as null.
                                     rows.add()
                                         .text(s.number)
                                         .text(periods()[item.period].code)
                                         .integer(10 * (n + 1))
                                         .integer(number)
                                         .date(item.instructionDone[n]);
                                   }
                                 }
                               }));
  step.tables.push_back(source("MAT", { "NRO_MAQUINA", "PERIOD", "MATERIAL", "Q_EST", "Q_REAL" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 planFor(*model, i, s.plan);
                                 model->number(i, s.number);
                                 for (const PlanItem& item : s.plan.items) {
                                   // material, qEst and qReal are parallel arrays; only their
                                   // first materialCount entries belong to the item.
                                   for (int m = 0; m < item.materialCount; ++m) {
                                     rows.add()
                                         .text(s.number)
                                         .text(periods()[item.period].code)
                                         .text(materials()[item.material[m]].code)
                                         .real(item.qEst[m])
                                         .real(item.qReal[m]);
                                   }
                                 }
                               }));
  return step;
}

// The history tables walk the same entries; `each` is given the equipment's number, the
// entry and its period code.
template <class Each>
TableSource::Fill historyFill(const ModelPtr& model, Each each) {
  // The plan must be made before the history, because each entry refers to its plan item by
  // position. The scratch is passed on to `each` with the number filled in and text free for use.
  return [model, each, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
    planFor(*model, i, s.plan);
    if (s.plan.items.empty()) return;
    historyFor(*model, i, s.plan, s.history);
    model->number(i, s.number);
    for (const HistoryEntry& h : s.history) {
      each(rows, s, h, s.plan.items[h.item], periods()[s.plan.items[h.item].period]);
    }
  };
}

GenerationStep history(const ModelPtr& model) {
  GenerationStep step{ "Historia de mantenimiento", {} };
  const std::size_t fleet = model->equipmentCount();
  step.tables.push_back(source("HMP", { "NRO_MAQUINA", "PERIOD", "F_MP", "DESCRIPCION", "CLASE", "TIPO_MP" }, fleet,
                               historyFill(model, [](Rows& rows, EquipmentScratch& s, const HistoryEntry& h,
                                                     const PlanItem& item, const PeriodInfo& period) {
                                 // A corrective takes its title from the catalogue but still
                                 // carries the period of the plan item it hangs from. A preventive
                                 // repeats the description of that item, as MSI shows it.
                                 if (h.corrective) {
                                   s.text.assign(correctives()[h.correctiveKind].title);
                                 } else {
                                   planDescription(item, s.text);
                                 }
                                 rows.add()
                                     .text(s.number)
                                     .text(period.code)
                                     .date(h.date)
                                     .text(s.text)
                                     .text(h.corrective ? "C" : "P")
                                     .text(period.byUnits ? "U" : "P");
                               })));
  step.tables.push_back(source("HCD", { "NRO_MAQUINA", "PERIOD", "F_MP", "NMB_CUAD", "HORAS_EST", "HORAS_REAL" }, fleet,
                               historyFill(model, [model](Rows& rows, EquipmentScratch& s, const HistoryEntry& h,
                                                          const PlanItem&, const PeriodInfo& period) {
                                 // Uses the hours and crews stored in the entry itself, not those
                                 // of the plan item, whose parameter is left unnamed.
                                 for (int c = 0; c < h.crewCount; ++c) {
                                   rows.add()
                                       .text(s.number)
                                       .text(period.code)
                                       .date(h.date)
                                       .text(model->crews()[h.crew[c]].code)
                                       .real(h.hoursEst[c])
                                       .real(h.hoursReal[c]);
                                 }
                               })));
  step.tables.push_back(source("HIN", { "NRO_MAQUINA", "PERIOD", "F_MP", "SEC", "INSTRUCCION", "F_CUMPL" }, fleet,
                               historyFill(model, [](Rows& rows, EquipmentScratch& s, const HistoryEntry& h,
                                                     const PlanItem&, const PeriodInfo& period) {
                                 for (int n = 0; n < h.instructionCount; ++n) {
                                   // For a corrective, instruction[n] is a step of its own kind,
                                   // cut here to fit. For a preventive it indexes the texts
                                   // already cut, with no test for kMissingInstructionSlot, so it
                                   // must be a real catalogue index.
                                   if (h.corrective) {
                                     s.text = historyText(correctives()[h.correctiveKind].steps[h.instruction[n]]);
                                   }
                                   // Corrective steps are numbered 1, 2, 3 and preventive
                                   // instructions 10, 20, 30, as in INS. The conditional builds
                                   // views so that neither text is copied before the cell is
                                   // written.
                                   rows.add()
                                       .text(s.number)
                                       .text(period.code)
                                       .date(h.date)
                                       .integer(h.corrective ? n + 1 : 10 * (n + 1))
                                       .text(h.corrective
                                                 ? std::string_view(s.text)
                                                 : std::string_view(historyInstructionTexts()[h.instruction[n]]))
                                       .date(h.instructionDone[n]);
                                 }
                               })));
  step.tables.push_back(source("HMT", { "NRO_MAQUINA", "PERIOD", "F_MP", "MATERIAL", "Q_EST", "Q_REAL" }, fleet,
                               historyFill(model, [](Rows& rows, EquipmentScratch& s, const HistoryEntry& h,
                                                     const PlanItem&, const PeriodInfo& period) {
                                 for (int m = 0; m < h.materialCount; ++m) {
                                   rows.add()
                                       .text(s.number)
                                       .text(period.code)
                                       .date(h.date)
                                       .text(materials()[h.material[m]].code)
                                       .real(h.qEst[m])
                                       .real(h.qReal[m]);
                                 }
                               })));
  return step;
}

GenerationStep operation(const ModelPtr& model) {
  GenerationStep step{ "Operación: lecturas, combustible y accidentes", {} };
  const std::size_t fleet = model->equipmentCount();
  const rt::Date today = model->today();
  step.tables.push_back(source(
      "UOM", { "NRO_MAQUINA", "UO", "F_REPORTE", "UO_Q" }, fleet,
      [model, today, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
        if (model->equipment(i).longNumber()) return;
        const Usage usage = usageOf(*model, i);
        // The added 100 makes this stream 106, outside the values of the Stream enum, so its draws
        // are not shared with any stream named there.
        Rng rng(model->seed(), kReadingStream + 100, i);
        model->number(i, s.number);
        for (int unit = 0; unit < 2; ++unit) {
          if (!usage.has[unit]) continue;
          // The latest reading is up to six days old; the loop then goes back 20 to 40 days at a
          // time for 6 to 12 readings. Rows come out newest first, and no date repeats for the
          // same meter.
          rt::Date day = today - rng.range(0, 6);
          for (int n = rng.range(6, 12); n > 0; --n) {
            // Works back from the reading on the reference date: with 1000 units today and 8 a
            // day, ten days ago gives 920. Going far back could pass below zero, so the value
            // stops at 0.
            const double value = std::max(0.0, std::round(usage.reading[unit] - usage.rate[unit] * (today - day)));
            rows.add().text(s.number).text(unitCode(static_cast<Unit>(unit))).date(day).real(value);
            day -= rng.range(20, 40);
          }
        }
      }));
  step.tables.push_back(source("EQC", { "NRO_MAQUINA", "COMB" }, fleet,
                               [model, s = EquipmentScratch()](std::size_t i, Rows& rows) mutable {
                                 const auto used = fuelsOf(*model, i);
                                 // Electric units have no fuels, hence no rows here or in NOC.
                                 if (used.empty()) return;
                                 model->number(i, s.number);
                                 for (int f : used) rows.add().text(s.number).text(fuels()[f].code);
                               }));
  step.tables.push_back(
      source("NOC", { "NRO_MAQUINA", "COMB", "FECHA", "Q_GALONES", "VALOR", "N_CONSUMO" }, fleet,
             [model, today, s = EquipmentScratch(), consumption = std::int64_t(0)](std::size_t i, Rows& rows) mutable {
               // consumption lives in the closure and counts on across the fleet, so N_CONSUMO is
               // unique in the table. Returning here also comes before kind(), which long-number
               // plants do not have.
               const auto used = fuelsOf(*model, i);
               if (used.empty()) return;
               const KindInfo& k = model->kind(i);
               Rng rng(model->seed(), kFuelStream + 100, i);
               model->number(i, s.number);
               for (std::size_t f = 0; f < used.size(); ++f) {
                 const FuelInfo& fuel = fuels()[used[f]];
                 std::vector<rt::Date> days;
                 auto add = [&](rt::Date day) {
                   // Quantities are drawn in hundredths of a gallon: limits of 5 and 10 give 500
                   // to 1000. A fuel after the first gets a third of that, rounded down, so 1000
                   // becomes 333.
                   std::int64_t gallonCents = rng.range(k.gallonsLo * 100, k.gallonsHi * 100);
                   if (f > 0) gallonCents /= 3;
                   // Integer cents: the same value on every machine.
                   const std::int64_t valueCents = gallonCents * fuel.centsPerGallon * rng.range(95, 110) / 10000;
                   rows.add()
                       .text(s.number)
                       .text(fuel.code)
                       .date(day)
                       .real(gallonCents / 100.0)
                       .real(valueCents / 100.0)
                       .integer(++consumption);
                   days.push_back(day);
                 };
                 rt::Date day = today - rng.range(0, 4);
                 // The main fuel gets 6 to 14 consumptions and a second one 2 to 6. Going back at
                 // least four days each time keeps the dates of one fuel distinct.
                 for (int n = f == 0 ? rng.range(6, 14) : rng.range(2, 6); n > 0; --n) {
                   add(day);
                   day -= rng.range(4, 21);
                 }
                 // Adds the showcase days on the main fuel, skipping those already drawn so that
                 // no day appears twice. These rows follow the regular ones, so the table is not
                 // in date order.
                 if (f == 0 && isShowcase(*model, i)) {
                   for (rt::Date d : showcaseDays(today))
                     if (std::find(days.begin(), days.end(), d) == days.end()) add(d);
                 }
               }
             }));
  step.tables.push_back(
      source("NAC", { "NRO_MAQUINA", "N_ACCIDENTE", "FECHA", "HORA", "TURNO", "OPERADOR", "DESCRIPCION" }, fleet,
             [model, today, s = EquipmentScratch(), first = std::string(), last = std::string(),
              accident = std::int64_t(0)](std::size_t i, Rows& rows) mutable {
               // longNumber() must be tested first, because kind() is not valid for those plants.
               // Kinds that are electric in every case have no accidents.
               if (model->equipment(i).longNumber() || model->kind(i).electricPercent == 100) return;
               Rng rng(model->seed(), kAccidentStream, i);
               const int roll = static_cast<int>(rng.below(100));
               // Out of 100 rolls, 55 give no accident, 33 give one and 12 give two.
               const int count = roll < 55 ? 0 : roll < 88 ? 1 : 2;
               model->number(i, s.number);
               std::vector<std::pair<rt::Date, int>> taken;  // (day, minute) written
               auto add = [&](rt::Date day) {
                 static constexpr std::string_view shifts[] = { "MAÑ", "TAR", "NOC" };
                 const int shift = static_cast<int>(rng.below(3));
                 // Shifts start at 6, 14 and 22 and last eight hours. The night shift passes
                 // midnight, so the hour wraps: 22 + 5 = 27 becomes 3, on the same date.
                 const int hour = shift == 2 ? (22 + rng.range(0, 7)) % 24 : 6 + shift * 8 + rng.range(0, 7);
                 int minute = hour * 60 + rng.range(0, 59);
                 // Moves forward minute by minute, from 23:59 to 00:00, until this equipment has
                 // no other accident at that day and minute.
                 while (std::find(taken.begin(), taken.end(), std::pair{ day, minute }) != taken.end())
                   minute = (minute + 1) % (24 * 60);
                 taken.emplace_back(day, minute);
                 personName(rng, first, last);
                 s.text.assign(rng.pick(accidentEvents()));
                 s.text += rng.pick(accidentOutcomes());
                 // first now holds the full name for the operator column. personName() overwrites
                 // it on the next accident, so nothing accumulates.
                 first += ' ';
                 first += last;
                 rows.add()
                     .text(s.number)
                     .integer(++accident)
                     .date(day)
                     .integer(rt::timeFromHms(minute / 60, minute % 60))
                     .text(shifts[shift])
                     .text(rt::utf8Left(first, 30))
                     .text(s.text);
               };
               // Ordinary accidents fall between yesterday and 1095 days back, never on the
               // reference date.
               for (int n = 0; n < count; ++n) add(today - rng.range(1, 1095));
               if (isShowcase(*model, i)) {
                 // These come on top of the random ones, so the showcase has accidents on its four
                 // days whatever the roll gave.
                 for (rt::Date d : showcaseDays(today)) add(d);
               }
             }));
  return step;
}

GenerationStep repairsOut(const ModelPtr& model) {
  GenerationStep step{ "Reparaciones externas", {} };
  const rt::Date today = model->today();
  struct State {
    // Kept in the closure between equipment, so exit numbers run through the whole fleet. It also
    // tells the first three repairs apart from the rest.
    std::int64_t exit = 0;  // N_SALIDA of the last repair written
    std::string number, workshop, workshopName, text;
  };
  step.tables.push_back(source(
      "NRP", { "N_SALIDA", "NRO_MAQUINA", "PROVEEDOR", "F_SALIDA", "F_ESTIMADA", "F_ENTRADA", "ESTADO", "DESCRIPCION" },
      model->equipmentCount(), [model, today, s = State()](std::size_t i, Rows& rows) mutable {
        if (model->equipment(i).longNumber()) return;
        const KindInfo& k = model->kind(i);
        Rng rng(model->seed(), kRepairStream, i);
        const int roll = static_cast<int>(rng.below(100));
        // Out of 100 rolls, 72 give no repair, 23 give one and 5 give two.
        const int count = roll < 72 ? 0 : roll < 95 ? 1 : 2;
        model->number(i, s.number);
        std::vector<std::uint16_t> texts;
        for (std::size_t r = 0; r < repairs().size(); ++r) {
          // Both are bit masks: a repair is a candidate when it shares at least one system with
          // this kind of equipment.
          if (repairs()[r].system & k.systems) texts.push_back(static_cast<std::uint16_t>(r));
        }
        for (int n = 0; n < count; ++n) {
          // The first three repairs of the fleet are one of each kind, so every demo has them:
          // overdue (expected back before today, not returned), pending, returned.
          enum { Returned, Pending, Overdue } state;
          // Drawn even for the first three repairs, which do not use it, so the draws after it
          // keep the same place in the stream.
          const int pick = static_cast<int>(rng.below(100));
          if (s.exit < 3) {
            state = s.exit == 0 ? Overdue : s.exit == 1 ? Pending : Returned;
          } else {
            // From the fourth repair on, 60 percent are returned, 20 pending and 20 overdue.
            state = pick < 60 ? Returned : pick < 80 ? Pending : Overdue;
          }
          rt::Date out = 0, expected = 0, back = 0;
          if (state == Returned) {
            out = today - rng.range(20, 540);
            expected = out + rng.range(5, 45);
            // Capped at yesterday: out 20 days ago and back after 45 would otherwise lie in the
            // future. The exit is at least 20 days old, so the cap never puts the return before
            // it.
            back = std::min(today - 1, out + rng.range(3, 60));
          } else if (state == Pending) {
            // The expected date is today or later, so the repair is not late. back stays 0 here
            // and in the overdue case, which leaves F_ENTRADA null.
            out = today - rng.range(1, 40);
            expected = today + rng.range(0, 45);
          } else {
            // Out at least 30 days ago and expected at most 25 days ago, so the expected date is
            // always after the exit and before today.
            out = today - rng.range(30, 200);
            expected = today - rng.range(1, 25);
          }
          model->workshop(rng.below(static_cast<std::uint32_t>(model->workshopCount())), s.workshop, s.workshopName);
          // With no candidate for this kind, the first repair of the catalogue is used and nothing
          // is drawn.
          s.text.assign(repairs()[texts.empty() ? 0 : texts[rng.below(static_cast<std::uint32_t>(texts.size()))]].text);
          s.text += rng.pick(repairNotes());
          // A returned repair is always R. The others draw once more, after the text, and get P
          // four times in five and T otherwise.
          rows.add()
              .integer(++s.exit)
              .text(s.number)
              .text(s.workshop)
              .date(out)
              .date(expected)
              .date(back)
              .text(state == Returned ? "R"
                    : rng.percent(80) ? "P"
                                      : "T")
              .text(s.text);
        }
      }));
  return step;
}

}  // namespace

// Only sets up the sources; rows are made later, as next() is called. Tables that define codes
// come before those that carry them: catalogues, then crews, then equipment and plans, then
// history and operation. The lambdas that need the model share its ownership, so the steps may
// outlive the caller's pointer.
std::vector<GenerationStep> demoSteps(std::shared_ptr<const Model> model) {
  std::vector<GenerationStep> steps;
  steps.push_back(catalogues(model));
  steps.push_back(organisation());
  steps.push_back(crewsAndWorkers(model));
  steps.push_back(equipmentAndPlan(model));
  steps.push_back(history(model));
  steps.push_back(operation(model));
  steps.push_back(repairsOut(model));
  return steps;
}

}  // namespace kelvo::tools
