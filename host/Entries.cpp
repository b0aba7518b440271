/*
 * Joins the module's export table and one extra selector into a single list, then looks up, runs
 * and describes windows from it. The list is built on first use and stays unchanged until the
 * program ends, so lookups can hand out pointers into it. Running a window tries the module's own
 * table first and falls back to the joined list. Descriptions add a fixed Spanish phrase to the
 * window's title.
 */
#include "host/Entries.h"

#include <map>

#include "platform/runtime/Text.h"
#include "platform/tebo9/Tebo9.h"

namespace kelvo::host {

const std::vector<module::Export>& entries() {
  // Initialised once, even when two threads arrive together. The vector is const afterwards, so
  // its elements do not move and pointers from findEntry stay valid.
  static const std::vector<module::Export> all = [] {
    // A separate vector, so the addition below leaves the module's own table as it was.
    std::vector<module::Export> e = module::exports();
    e.push_back(
        { "TEBO9:SLCMAQ", tebo9::kSlcMAQProcedure, "Selección de Equipos", module::kReferenceLists, &tebo9::SLCMAQ });
    return e;
  }();
  return all;
}

const module::Export* findEntry(std::string_view entry) {
  const std::string_view wanted = rt::clip(entry);
  // The first match wins: a module export would hide a later entry of the same name.
  for (const module::Export& e : entries())
    if (rt::equalNoCase(e.entry, wanted)) return &e;
  return nullptr;
}

bool callEntry(std::string_view entry) {
  // The module's own entries run through its export table, which tells each window who it is.
  if (module::findExport(entry)) return module::call(entry);
  const module::Export* e = findEntry(entry);
  if (!e) return false;
  // Reached when the module's table does not have the name, as for the selector. The true below
  // says that the procedure was called and came back, not how it ended.
  e->run();
  return true;
}

std::string entryDescription(const module::Export& entry) {
  // What each window shows, in a planner's words.
  static const std::map<std::string_view, std::string_view> shows{
    { "KEVLO:SLCEQC", "los combustibles de un equipo y sus consumos" },
    { "MCONSULTA", "la ventana de consultas del módulo" },
    { "KEVLO:SLCTCTHMP", "los trabajadores de una cuadrilla en un mantenimiento realizado" },
    { "KEVLO:SLCHMP", "el historial de los mantenimientos realizados" },
    { "KEVLO:SLCHMPMAQ", "los mantenimientos realizados a un equipo" },
    { "KEVLO:SLCINS", "las instrucciones de un preventivo" },
    { "KEVLO:SLCMAQA", "los equipos asociados y sus preventivos" },
    { "KEVLO:SLCCUA", "las cuadrillas de un preventivo y sus horas" },
    { "KEVLO:SLCMAT", "los materiales de un preventivo" },
    { "KEVLO:SLCTCU", "las cuadrillas de mantenimiento" },
    { "KEVLO:SLCMSICUA", "los preventivos de una cuadrilla" },
    { "KEVLO:SLCTCT", "los trabajadores de cada cuadrilla" },
    { "KEVLO:SLCMSIMAQ", "los preventivos de un equipo" },
    { "KEVLO:SLCMSIUOP", "los preventivos con sus cuadrillas, instrucciones y materiales" },
    { "KEVLO:WNDSLCMAQ", "pide un equipo y muestra sus preventivos" },
    { "KELVO:SLCMSIPRGFECH", "los preventivos programados entre dos fechas" },
    { "KELVO:WNDENTREFECHA", "pide dos fechas y abre las consultas de ese periodo" },
    { "KEVLO:SLCHMPFECH", "los mantenimientos realizados entre dos fechas" },
    { "KEVLO:SLCNAC", "los accidentes de la maquinaria" },
    { "KEVLO:SLCNOC", "los consumos de combustible" },
    { "KELVO:FRMCLAMSI", "elige valores de clasificación para consultar preventivos" },
    { "KELVO:WINCLAMSI", "elige los campos de clasificación de la consulta" },
    { "KEVLO:WNDVERUBC", "la localización de los preventivos elegida" },
    { "KEVLO:SLCMSIUBICACION", "los preventivos de las localizaciones elegidas" },
    { "KEVLO:SLCARE", "las áreas o secciones de la planta" },
    { "KEVLO:SLCDPT", "los departamentos de la planta" },
    { "KEVLO:SLCUOM", "las lecturas de unidades operativas de un equipo" },
    { "KEVLO:SLCNRPPEND", "los equipos enviados a reparar que aún no han vuelto" },
    { "KEVLO:WNDSLCNRPPEND", "pide dos fechas y muestra las reparaciones pendientes de llegar entre ellas" },
    { "KEVLO:SLCNRP", "los equipos enviados a reparar fuera" },
    { "KEVLO:SLCNRPVENC", "las reparaciones externas que debían haber vuelto" },
    { "KEVLO:WNDSLCNRPVENC", "pide una fecha y muestra las reparaciones vencidas a esa fecha" },
    { "TEBO9:SLCMAQ", "los equipos por número, para buscar uno" },
  };
  std::string text(entry.title);
  // The lookup is exact, case included. KEVLO:SLCARE gives its title followed by ": las áreas o
  // secciones de la planta"; an entry with no phrase here gives its title alone.
  if (auto it = shows.find(entry.entry); it != shows.end()) text += ": " + std::string(it->second);
  return text;
}

}  // namespace kelvo::host
