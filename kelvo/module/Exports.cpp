// The export table: the module's 32 window procedures by entry name, in export order (the
// n-th one's window is resource "Kelvo$Kelvo" + n in three digits). A row is all a window's
// identity: its procedure name and title are stated here and nowhere else.
#include <algorithm>
#include <string>

#include "kelvo/frame/Call.h"

#include "kelvo/consultations/Consultations.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/module/Module.h"
#include "kelvo/repairs/Repairs.h"
#include "platform/runtime/Text.h"

namespace kelvo::module {

// The argument is a plain int, so a value outside the Subsystem enum can arrive; it falls to the
// default and gives an empty view instead of failing. The names are string literals, so the
// returned view stays valid after the call. kModuleFrame has a name here although no row of
// exports() carries it.
std::string_view subsystemName(int subsystem) {
  switch (subsystem) {
    case kModuleFrame:
      return "Servicios del módulo";
    case kReferenceLists:
      return "Listas de referencia y detalle";
    case kPreventiveQueries:
      return "Consultas de mantenimiento preventivo";
    case kRepairs:
      return "Reparaciones externas";
    case kLaunchers:
      return "Consultas y filtros";
    default:
      return "";
  }
}

// The table is built on the first call and is const from then on, so rows keep their addresses:
// findExport() hands out pointers to them and resourceName() measures their distance from the
// first. Position is data, since a row's number picks its window resource. Inserting a row
// renumbers those after it: KEVLO:SLCTCU stands tenth and uses Kelvo$Kelvo010, and a new row above
// it would make that 011.
const std::vector<Export>& exports() {
  static const std::vector<Export> table{
    { "KEVLO:SLCEQC", "Kevlo:SlcEQC", "Combustible por Equipo", kReferenceLists, &lists::SLCEQC },
    { "MCONSULTA", "mconsulta", "Kelvo", kLaunchers, &launchers::MCONSULTA },
    { "KEVLO:SLCTCTHMP", "Kevlo:SlcTCTHMP", "Trabajadores de Cuadrilla", kReferenceLists, &lists::SLCTCTHMP },
    { "KEVLO:SLCHMP", "Kevlo:SlcHMP", "Consulta Historico de Mantenimiento", kPreventiveQueries,
      &consultations::SLCHMP },
    { "KEVLO:SLCHMPMAQ", "Kevlo:SlcHMPMAQ", "Consulta Historia del Equipo", kPreventiveQueries,
      &consultations::SLCHMPMAQ },
    { "KEVLO:SLCINS", "Kevlo:SlcINS", "Instrucciones del preventivo", kReferenceLists, &lists::SLCINS },
    { "KEVLO:SLCMAQA", "Kevlo:SlcMAQA", "Relación de Equipos Asociados", kPreventiveQueries, &consultations::SLCMAQA },
    { "KEVLO:SLCCUA", "Kevlo:SlcCUA", "Cuadrillas de Preventivo", kReferenceLists, &lists::SLCCUA },
    { "KEVLO:SLCMAT", "Kevlo:SlcMAT", "Materiales de Preventivo", kReferenceLists, &lists::SLCMAT },
    { "KEVLO:SLCTCU", "Kevlo:SlcTCU", "Cuadrillas", kReferenceLists, &lists::SLCTCU },
    { "KEVLO:SLCMSICUA", "Kevlo:SlcMSICUA", "Relación de Preventivos por Cuadrilla", kPreventiveQueries,
      &consultations::SLCMSICUA },
    { "KEVLO:SLCTCT", "Kevlo:SlcTCT", "Trabajadores por Cuadrilla", kReferenceLists, &lists::SLCTCT },
    { "KEVLO:SLCMSIMAQ", "Kevlo:SlcMSIMAQ", "Consulta de Preventivos del Equipo", kPreventiveQueries,
      &consultations::SLCMSIMAQ },
    { "KEVLO:SLCMSIUOP", "Kevlo:SlcMSIUOP", "Consulta de Preventivos", kPreventiveQueries, &consultations::SLCMSIUOP },
    { "KEVLO:WNDSLCMAQ", "Kevlo:WndSlcMAQ", "Preventivos Por Equipo", kLaunchers, &launchers::WNDSLCMAQ },
    { "KELVO:SLCMSIPRGFECH", "Kelvo:SlcMSIprgfech", "Preventivos Programados", kPreventiveQueries,
      &consultations::SLCMSIPRGFECH },
    { "KELVO:WNDENTREFECHA", "Kelvo:WndEntreFecha", "Consultas por Rango de Fechas", kLaunchers,
      &launchers::WNDENTREFECHA },
    { "KEVLO:SLCHMPFECH", "Kevlo:SlcHMPfech", "Preventivos Realizados", kPreventiveQueries,
      &consultations::SLCHMPFECH },
    { "KEVLO:SLCNAC", "Kevlo:SlcNAC", "Accidentes de Máquinaria", kReferenceLists, &lists::SLCNAC },
    { "KEVLO:SLCNOC", "Kevlo:SlcNOC", "Consumos de Combustible", kReferenceLists, &lists::SLCNOC },
    { "KELVO:FRMCLAMSI", "Kelvo:FrmClaMSI", "Asignar Clasificacion", kLaunchers, &launchers::FRMCLAMSI },
    { "KELVO:WINCLAMSI", "Kelvo:WinClaMSI", "Seleccion de Campos de Clasificacion", kLaunchers, &launchers::WINCLAMSI },
    { "KEVLO:WNDVERUBC", "Kevlo:WndVerUBC", "Ver Localizacion de Preventivos", kLaunchers, &launchers::WNDVERUBC },
    { "KEVLO:SLCMSIUBICACION", "Kevlo:SlcMSIubicacion", "Consulta de Preventivos por Localización", kPreventiveQueries,
      &consultations::SLCMSIUBICACION },
    { "KEVLO:SLCARE", "Kevlo:SlcARE", "Areas ó Secciones", kReferenceLists, &lists::SLCARE },
    { "KEVLO:SLCDPT", "Kevlo:SlcDPT", "Departamentos", kReferenceLists, &lists::SLCDPT },
    { "KEVLO:SLCUOM", "Kevlo:SlcUOM", "Unidades Operativas Por Equipo", kReferenceLists, &lists::SLCUOM },
    { "KEVLO:SLCNRPPEND", "Kevlo:SlcNRPpend", "Reparaciones Externas pendientes de Llegar", kRepairs,
      &repairs::SLCNRPPEND },
    { "KEVLO:WNDSLCNRPPEND", "Kevlo:WndSlcNRPpend", "Pendientes de Llegar Entre Fechas", kRepairs,
      &repairs::WNDSLCNRPPEND },
    { "KEVLO:SLCNRP", "Kevlo:SlcNRP", "Reparaciones Externas", kRepairs, &repairs::SLCNRP },
    { "KEVLO:SLCNRPVENC", "Kevlo:SlcNRPvenc", "Reparaciones Externas Pendientes de Llegar", kRepairs,
      &repairs::SLCNRPVENC },
    { "KEVLO:WNDSLCNRPVENC", "Kevlo:WndSlcNRPvenc", "Vencidas a Una Fecha", kRepairs, &repairs::WNDSLCNRPVENC },
  };
  return table;
}

// Searches the table from the top, comparing whole names, so a caller must spell the prefix as the
// row does: both KEVLO: and KELVO: occur, and MCONSULTA has none. The pointer returned leads into
// the static table and is not the caller's to free.
const Export* findExport(std::string_view entry) {
  const std::string_view wanted = rt::clip(entry);
  for (const Export& e : exports())
    if (rt::equalNoCase(e.entry, wanted)) return &e;
  return nullptr;
}

std::string resourceName(const Export& e) {
  // The number comes from the row's address, so e must refer to an element of exports() itself;
  // with a copy of a row the subtraction is undefined.
  const std::size_t n = static_cast<std::size_t>(&e - exports().data()) + 1;
  std::string digits = std::to_string(n);
  // Row 3 has one digit and gets two zeros, giving 003; row 32 gets one, giving 032. The min keeps
  // the unsigned subtraction from wrapping if the number ever had more than three digits.
  return "Kelvo$Kelvo" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

// Loading the module installs this function through frame::setCaller, so calls can nest when one
// window opens another by entry name. True means only that the entry was found and its procedure
// returned; it says nothing of what the user did in the window.
bool call(std::string_view entry) {
  const Export* e = findExport(entry);
  if (!e) return false;
  const frame::Identity identity{ std::string(e->entry), std::string(e->procedure), std::string(e->title),
                                  resourceName(*e) };
  // Being a local, the scope ends when run() returns or throws. It is declared after identity and
  // therefore destroyed before it, so identity outlives the scope that was given it.
  frame::CallScope scope(identity);
  e->run();
  return true;
}

}  // namespace kelvo::module
