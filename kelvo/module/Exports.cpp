// The export table: the module's 32 window procedures by entry name, in export order (the
// n-th one's window is resource "Kelvo$Kelvo" + n in three digits). A row is all a window's
// identity: its procedure name and title are stated here and nowhere else.
#include <algorithm>
#include <string>

#include "kelvo/frame/Call.h"

#include "kelvo/frame/Codes.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/module/Module.h"
#include "kelvo/repairs/Repairs.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"

namespace kelvo::module {

namespace {

// An entry whose window is not in this version yet: it says so and ends as cancelled.
void notBuilt() {
  const frame::Identity* call = frame::currentCall();
  kelvo::dt40::GlobalRequest() = 0;
  kelvo::dt40::GlobalResponse() = kResponseCancelled;
  CurrentErrors().ThrowMessage("La ventana \"" + call->title + "\" (" + call->procedure +
                               ") todavía no está disponible en esta versión de Kelvo.");
}

}  // namespace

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

const std::vector<Export>& exports() {
  static const std::vector<Export> table{
    { "KEVLO:SLCEQC", "Kevlo:SlcEQC", "Combustible por Equipo", kReferenceLists, &lists::SLCEQC, true },
    { "MCONSULTA", "mconsulta", "Kelvo", kLaunchers, &launchers::MCONSULTA, true },
    { "KEVLO:SLCTCTHMP", "Kevlo:SlcTCTHMP", "Trabajadores de Cuadrilla", kReferenceLists, &lists::SLCTCTHMP, true },
    { "KEVLO:SLCHMP", "Kevlo:SlcHMP", "Consulta Historico de Mantenimiento", kPreventiveQueries, &notBuilt, false },
    { "KEVLO:SLCHMPMAQ", "Kevlo:SlcHMPMAQ", "Consulta Historia del Equipo", kPreventiveQueries, &notBuilt, false },
    { "KEVLO:SLCINS", "Kevlo:SlcINS", "Instrucciones del preventivo", kReferenceLists, &lists::SLCINS, true },
    { "KEVLO:SLCMAQA", "Kevlo:SlcMAQA", "Relación de Equipos Asociados", kPreventiveQueries, &notBuilt, false },
    { "KEVLO:SLCCUA", "Kevlo:SlcCUA", "Cuadrillas de Preventivo", kReferenceLists, &lists::SLCCUA, true },
    { "KEVLO:SLCMAT", "Kevlo:SlcMAT", "Materiales de Preventivo", kReferenceLists, &lists::SLCMAT, true },
    { "KEVLO:SLCTCU", "Kevlo:SlcTCU", "Cuadrillas", kReferenceLists, &lists::SLCTCU, true },
    { "KEVLO:SLCMSICUA", "Kevlo:SlcMSICUA", "Relación de Preventivos por Cuadrilla", kPreventiveQueries, &notBuilt,
      false },
    { "KEVLO:SLCTCT", "Kevlo:SlcTCT", "Trabajadores por Cuadrilla", kReferenceLists, &lists::SLCTCT, true },
    { "KEVLO:SLCMSIMAQ", "Kevlo:SlcMSIMAQ", "Consulta de Preventivos del Equipo", kPreventiveQueries, &notBuilt,
      false },
    { "KEVLO:SLCMSIUOP", "Kevlo:SlcMSIUOP", "Consulta de Preventivos", kPreventiveQueries, &notBuilt, false },
    { "KEVLO:WNDSLCMAQ", "Kevlo:WndSlcMAQ", "Preventivos Por Equipo", kLaunchers, &launchers::WNDSLCMAQ, true },
    { "KELVO:SLCMSIPRGFECH", "Kelvo:SlcMSIprgfech", "Preventivos Programados", kPreventiveQueries, &notBuilt, false },
    { "KELVO:WNDENTREFECHA", "Kelvo:WndEntreFecha", "Consultas por Rango de Fechas", kLaunchers,
      &launchers::WNDENTREFECHA, true },
    { "KEVLO:SLCHMPFECH", "Kevlo:SlcHMPfech", "Preventivos Realizados", kPreventiveQueries, &notBuilt, false },
    { "KEVLO:SLCNAC", "Kevlo:SlcNAC", "Accidentes de Máquinaria", kReferenceLists, &lists::SLCNAC, true },
    { "KEVLO:SLCNOC", "Kevlo:SlcNOC", "Consumos de Combustible", kReferenceLists, &lists::SLCNOC, true },
    { "KELVO:FRMCLAMSI", "Kelvo:FrmClaMSI", "Asignar Clasificacion", kLaunchers, &notBuilt, false },
    { "KELVO:WINCLAMSI", "Kelvo:WinClaMSI", "Seleccion de Campos de Clasificacion", kLaunchers, &notBuilt, false },
    { "KEVLO:WNDVERUBC", "Kevlo:WndVerUBC", "Ver Localizacion de Preventivos", kLaunchers, &notBuilt, false },
    { "KEVLO:SLCMSIUBICACION", "Kevlo:SlcMSIubicacion", "Consulta de Preventivos por Localización", kPreventiveQueries,
      &notBuilt, false },
    { "KEVLO:SLCARE", "Kevlo:SlcARE", "Areas ó Secciones", kReferenceLists, &lists::SLCARE, true },
    { "KEVLO:SLCDPT", "Kevlo:SlcDPT", "Departamentos", kReferenceLists, &lists::SLCDPT, true },
    { "KEVLO:SLCUOM", "Kevlo:SlcUOM", "Unidades Operativas Por Equipo", kReferenceLists, &notBuilt, false },
    { "KEVLO:SLCNRPPEND", "Kevlo:SlcNRPpend", "Reparaciones Externas pendientes de Llegar", kRepairs,
      &repairs::SLCNRPPEND, true },
    { "KEVLO:WNDSLCNRPPEND", "Kevlo:WndSlcNRPpend", "Pendientes de Llegar Entre Fechas", kRepairs,
      &repairs::WNDSLCNRPPEND, true },
    { "KEVLO:SLCNRP", "Kevlo:SlcNRP", "Reparaciones Externas", kRepairs, &repairs::SLCNRP, true },
    { "KEVLO:SLCNRPVENC", "Kevlo:SlcNRPvenc", "Reparaciones Externas Pendientes de Llegar", kRepairs,
      &repairs::SLCNRPVENC, true },
    { "KEVLO:WNDSLCNRPVENC", "Kevlo:WndSlcNRPvenc", "Vencidas a Una Fecha", kRepairs, &repairs::WNDSLCNRPVENC, true },
  };
  return table;
}

const Export* findExport(std::string_view entry) {
  const std::string_view wanted = rt::clip(entry);
  for (const Export& e : exports())
    if (rt::equalNoCase(e.entry, wanted)) return &e;
  return nullptr;
}

std::string resourceName(const Export& e) {
  const std::size_t n = static_cast<std::size_t>(&e - exports().data()) + 1;
  std::string digits = std::to_string(n);
  return "Kelvo$Kelvo" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

bool call(std::string_view entry) {
  const Export* e = findExport(entry);
  if (!e) return false;
  const frame::Identity identity{ std::string(e->entry), std::string(e->procedure), std::string(e->title),
                                  resourceName(*e) };
  frame::CallScope scope(identity);
  e->run();
  return true;
}

}  // namespace kelvo::module
