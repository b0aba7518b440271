/*
 * Ties the ten location classifications to their MSI fields and turns a list of chosen ones into
 * displayable lines. describeLocation() finds each entry's table row, reads the code from the
 * current MSI field and calls fetchValue(), which leaves the record in the DTX or DTS buffer for
 * the value functions to read. The caller must therefore have the wanted MSI record loaded.
 */
#include "kelvo/data/Classifications.h"

#include "platform/classlib/Level.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/runtime/Text.h"

namespace kelvo::data {

const std::array<Classification, 10>& classifications() {
  // The first number must stay within 1 to 10 and unique: describeLocation() uses it, less one, as
  // an array index.
  static const std::array<Classification, 10> table{ {
      { 1, "Sucursal", "A.SUCURSAL", "MSI:SUCURSAL" },
      { 2, "Area", "A.AREA", "MSI:AREA" },
      { 3, "Seccion", "A.SECCION", "MSI:SECCION" },
      { 4, "Ubicacion", "A.UBICACION", "MSI:UBICACION" },
      { 5, "Depto", "A.DPTO", "MSI:DPTO" },
      { 6, "Oficio", "A.OFICIO", "MSI:OFICIO" },
      { 7, "Nivel", "A.NIVEL", "MSI:NIVEL" },
      { 8, "Ccosto", "A.CCOSTO", "MSI:CCOSTO" },
      { 9, "Grupo", "A.GRUPO", "MSI:GRUPO" },
      { 10, "SubGrupo", "A.SUBGRUPO", "MSI:SUBGRUPO" },
  } };
  return table;
}

// Points into the static table, so the result stays valid; null means no match. Case is ignored:
// "a.dpto" finds row 5.
const Classification* findClassification(std::string_view identifier) {
  const std::string_view wanted = rt::clip(identifier);
  for (const Classification& c : classifications())
    if (rt::equalNoCase(c.identifier, wanted)) return &c;
  return nullptr;
}

// LOADED breaks ties on CNS: (2, 5) comes before (2, 7), and both before (3, 1).
bool beforeInList(const dt40::QCLEntry& a, const dt40::QCLEntry& b) {
  return a.CNS != b.CNS ? a.CNS < b.CNS : a.LOADED < b.LOADED;
}

std::size_t addInOrder(rt::Queue<dt40::QCLEntry>& list, const dt40::QCLEntry& entry) {
  return list.add(entry, beforeInList);
}

// Removing and adding again lets an entry whose CNS changed move to its new place. When nothing
// can be removed, 0 is returned and the entry is not added.
std::size_t putInOrder(rt::Queue<dt40::QCLEntry>& list, std::size_t pos, const dt40::QCLEntry& entry) {
  if (!list.remove(pos)) return 0;
  return addInOrder(list, entry);
}

void sortInOrder(rt::Queue<dt40::QCLEntry>& list) { list.sort(beforeInList); }

// On Benign the record is in the buffer, to be read with the same perCompany. The company is
// ignored for DTS.
int fetchValue(bool perCompany, std::string_view classification, std::string_view code, std::string_view company) {
  classlib::FileManager& table = perCompany ? dt40::AccessDTX() : dt40::AccessDTS();
  table.ClearBuffer();
  if (perCompany) {
    dt40::DTX().COMPANIA.assign(company);
    dt40::DTX().CLASIFICA.assign(rt::clip(classification));
    dt40::DTX().CODIGO.assign(rt::clip(code));
  } else {
    dt40::DTS().CLASIFICA.assign(rt::clip(classification));
    dt40::DTS().CODIGO.assign(rt::clip(code));
  }
  if (int level = table.UseFile(); level != classlib::Level::Benign) return level;
  return table.TryFetch(perCompany ? dt40::keys::DTX_DTXLLAVE() : dt40::keys::DTS_DTSLLAVE());
}

std::string valueCode(bool perCompany) {
  return std::string(perCompany ? dt40::DTX().CODIGO.view() : dt40::DTS().CODIGO.view());
}

std::string valueDescription(bool perCompany) {
  return std::string(perCompany ? dt40::DTX().DESCRIPCION.view() : dt40::DTS().DESCRIPCION.view());
}

std::array<LocationLine, 10> describeLocation(const rt::Queue<dt40::QCLEntry>& list, std::string_view company) {
  std::array<LocationLine, 10> lines;
  for (const dt40::QCLEntry& e : list) {
    const Classification* c = findClassification(e.CLASIFICA.view());
    if (!c) continue;
    // Row 5 fills lines[4]; rows absent from the list keep their default line, and a repeated
    // classification overwrites the earlier one.
    LocationLine& line = lines[static_cast<std::size_t>(c->row - 1)];
    line.shown = true;
    line.prompt = std::string(rt::clip(e.PROMPT.view()));
    const rt::Value value = dt40::field(c->field)->get();
    const std::string* code = std::get_if<std::string>(&value);
    const bool perCompany = e.IND_CIA != 0;
    // A failed fetch clears the buffer so the line gets no description left from another record.
    if (fetchValue(perCompany, e.CLASIFICA.view(), code ? *code : std::string(), company) != classlib::Level::Benign)
      (perCompany ? dt40::AccessDTX() : dt40::AccessDTS()).ClearBuffer();
    line.description = rt::utf8Left(valueDescription(perCompany), 40);
  }
  return lines;
}

}  // namespace kelvo::data
