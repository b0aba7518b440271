#include "kelvo/data/Classifications.h"

#include "platform/runtime/Text.h"

namespace kelvo::data {

const std::array<Classification, 10>& classifications() {
  static const std::array<Classification, 10> table{ {
      { 1, "Sucursal", "A.SUCURSAL", "MSI:SUCURSAL", "Sucursal :" },
      { 2, "Area", "A.AREA", "MSI:AREA", "Area :" },
      { 3, "Seccion", "A.SECCION", "MSI:SECCION", "Seccion :" },
      { 4, "Ubicacion", "A.UBICACION", "MSI:UBICACION", "Ubicación Geografica :" },
      { 5, "Depto", "A.DPTO", "MSI:DPTO", "Departamento :" },
      { 6, "Oficio", "A.OFICIO", "MSI:OFICIO", "Oficio :" },
      { 7, "Nivel", "A.NIVEL", "MSI:NIVEL", "Nivel :" },
      { 8, "Ccosto", "A.CCOSTO", "MSI:CCOSTO", "Centro de Costo :" },
      { 9, "Grupo", "A.GRUPO", "MSI:GRUPO", "Grupo :" },
      { 10, "SubGrupo", "A.SUBGRUPO", "MSI:SUBGRUPO", "Subgrupo :" },
  } };
  return table;
}

const Classification* findClassification(std::string_view identifier) {
  const std::string_view wanted = rt::clip(identifier);
  for (const Classification& c : classifications())
    if (rt::equalNoCase(c.identifier, wanted)) return &c;
  return nullptr;
}

bool beforeInList(const dt40::QCLEntry& a, const dt40::QCLEntry& b) {
  return a.CNS != b.CNS ? a.CNS < b.CNS : a.LOADED < b.LOADED;
}

std::size_t addInOrder(rt::Queue<dt40::QCLEntry>& list, const dt40::QCLEntry& entry) {
  return list.add(entry, beforeInList);
}

std::size_t putInOrder(rt::Queue<dt40::QCLEntry>& list, std::size_t pos, const dt40::QCLEntry& entry) {
  if (!list.remove(pos)) return 0;
  return addInOrder(list, entry);
}

void sortInOrder(rt::Queue<dt40::QCLEntry>& list) { list.sort(beforeInList); }

}  // namespace kelvo::data
