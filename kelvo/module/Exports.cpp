// The export table: the module's 32 window procedures by entry name, in export order (the
// n-th one's window is resource "Kelvo$Kelvo" + n in three digits).
#include <string>

#include "kelvo/consultations/Consultations.h"
#include "kelvo/frame/Codes.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/module/Module.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"

namespace kelvo::module {

namespace {

// An entry whose window is not in this version yet: it says so and ends as cancelled.
template <std::size_t N>
void notBuilt() {
  const Export& e = exports()[N];
  kelvo::dt40::GlobalRequest() = 0;
  kelvo::dt40::GlobalResponse() = kResponseCancelled;
  CurrentErrors().ThrowMessage("La ventana \"" + std::string(e.title) + "\" (" + std::string(e.procedure) +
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
    { "KEVLO:SLCEQC", "Kevlo:SlcEQC", "Combustible por Equipo", kReferenceLists, &notBuilt<0>, false },
    { "MCONSULTA", "mconsulta", "Kelvo", kLaunchers, &launchers::MCONSULTA, true },
    { "KEVLO:SLCTCTHMP", "Kevlo:SlcTCTHMP", "Trabajadores de Cuadrilla", kReferenceLists, &notBuilt<2>, false },
    { "KEVLO:SLCHMP", "Kevlo:SlcHMP", "Consulta Historico de Mantenimiento", kPreventiveQueries, &notBuilt<3>, false },
    { "KEVLO:SLCHMPMAQ", "Kevlo:SlcHMPMAQ", "Consulta Historia del Equipo", kPreventiveQueries, &notBuilt<4>, false },
    { "KEVLO:SLCINS", "Kevlo:SlcINS", "Instrucciones del preventivo", kReferenceLists, &notBuilt<5>, false },
    { "KEVLO:SLCMAQA", "Kevlo:SlcMAQA", "Relación de Equipos Asociados", kPreventiveQueries, &notBuilt<6>, false },
    { "KEVLO:SLCCUA", "Kevlo:SlcCUA", "Cuadrillas de Preventivo", kReferenceLists, &notBuilt<7>, false },
    { "KEVLO:SLCMAT", "Kevlo:SlcMAT", "Materiales de Preventivo", kReferenceLists, &notBuilt<8>, false },
    { "KEVLO:SLCTCU", "Kevlo:SlcTCU", "Cuadrillas", kReferenceLists, &notBuilt<9>, false },
    { "KEVLO:SLCMSICUA", "Kevlo:SlcMSICUA", "Relación de Preventivos por Cuadrilla", kPreventiveQueries, &notBuilt<10>,
      false },
    { "KEVLO:SLCTCT", "Kevlo:SlcTCT", "Trabajadores por Cuadrilla", kReferenceLists, &notBuilt<11>, false },
    { "KEVLO:SLCMSIMAQ", "Kevlo:SlcMSIMAQ", "Consulta de Preventivos del Equipo", kPreventiveQueries,
      &consultations::SLCMSIMAQ, true },
    { "KEVLO:SLCMSIUOP", "Kevlo:SlcMSIUOP", "Consulta de Preventivos", kPreventiveQueries, &consultations::SLCMSIUOP,
      true },
    { "KEVLO:WNDSLCMAQ", "Kevlo:WndSlcMAQ", "Preventivos Por Equipo", kLaunchers, &notBuilt<14>, false },
    { "KELVO:SLCMSIPRGFECH", "Kelvo:SlcMSIprgfech", "Preventivos Programados", kPreventiveQueries,
      &consultations::SLCMSIPRGFECH, true },
    { "KELVO:WNDENTREFECHA", "Kelvo:WndEntreFecha", "Consultas por Rango de Fechas", kLaunchers, &notBuilt<16>, false },
    { "KEVLO:SLCHMPFECH", "Kevlo:SlcHMPfech", "Preventivos Realizados", kPreventiveQueries, &notBuilt<17>, false },
    { "KEVLO:SLCNAC", "Kevlo:SlcNAC", "Accidentes de Máquinaria", kReferenceLists, &notBuilt<18>, false },
    { "KEVLO:SLCNOC", "Kevlo:SlcNOC", "Consumos de Combustible", kReferenceLists, &notBuilt<19>, false },
    { "KELVO:FRMCLAMSI", "Kelvo:FrmClaMSI", "Asignar Clasificacion", kLaunchers, &notBuilt<20>, false },
    { "KELVO:WINCLAMSI", "Kelvo:WinClaMSI", "Seleccion de Campos de Clasificacion", kLaunchers, &notBuilt<21>, false },
    { "KEVLO:WNDVERUBC", "Kevlo:WndVerUBC", "Ver Localizacion de Preventivos", kLaunchers, &notBuilt<22>, false },
    { "KEVLO:SLCMSIUBICACION", "Kevlo:SlcMSIubicacion", "Consulta de Preventivos por Localización", kPreventiveQueries,
      &notBuilt<23>, false },
    { "KEVLO:SLCARE", "Kevlo:SlcARE", "Areas ó Secciones", kReferenceLists, &lists::SLCARE, true },
    { "KEVLO:SLCDPT", "Kevlo:SlcDPT", "Departamentos", kReferenceLists, &lists::SLCDPT, true },
    { "KEVLO:SLCUOM", "Kevlo:SlcUOM", "Unidades Operativas Por Equipo", kReferenceLists, &notBuilt<26>, false },
    { "KEVLO:SLCNRPPEND", "Kevlo:SlcNRPpend", "Reparaciones Externas pendientes de Llegar", kRepairs, &notBuilt<27>,
      false },
    { "KEVLO:WNDSLCNRPPEND", "Kevlo:WndSlcNRPpend", "Pendientes de Llegar Entre Fechas", kRepairs, &notBuilt<28>,
      false },
    { "KEVLO:SLCNRP", "Kevlo:SlcNRP", "Reparaciones Externas", kRepairs, &notBuilt<29>, false },
    { "KEVLO:SLCNRPVENC", "Kevlo:SlcNRPvenc", "Reparaciones Externas Pendientes de Llegar", kRepairs, &notBuilt<30>,
      false },
    { "KEVLO:WNDSLCNRPVENC", "Kevlo:WndSlcNRPvenc", "Vencidas a Una Fecha", kRepairs, &notBuilt<31>, false },
  };
  return table;
}

const Export* findExport(std::string_view entry) {
  const std::string_view wanted = rt::clip(entry);
  for (const Export& e : exports())
    if (rt::equalNoCase(e.entry, wanted)) return &e;
  return nullptr;
}

bool call(std::string_view entry) {
  const Export* e = findExport(entry);
  if (!e) return false;
  e->run();
  return true;
}

}  // namespace kelvo::module
