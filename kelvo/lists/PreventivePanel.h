#pragma once
// The preventive detail panel: under a list of preventives (or of maintenance carried out),
// the selected row's instructions, crews with the crew-hour totals, and materials. Each is a
// child list of the master's table that follows the selected row: ranged on the equipment
// through the relation with the master, and checked on the other fields that name the row
// (the period; in the history, the period and the date) against the master's record buffer.
// Both are handed to the database, so a new selection seeks the few child rows; the crews'
// hours are summed there too (one statement). A workers button opens the selected crew's
// workers: the update step, the call, a reset.
//
// Declared once as data; a window states its own master list and its differences, and
// attaches the panel to its declaration:
//
//   const lists::WindowDecl kSlcMSIUOP = lists::withPanel(
//       {.lists = {{.view = lists::planView(), .list = "?BROWSE:1", .orders = {...},
//                   .carried = {"MSI:DESCRIPCION", "TPE:PERIOD", "MAQ:NRO_MAQUINA"}}},
//        .frame = {.guarded = {"?Button4", "?Close", "?Help"},
//                  .tables = {.primary = "CUA", .openRelated = true}}},
//       lists::planPanel());
//
// The lists' columns (their sources, headings, pictures) are the window resource's; the
// heading over the panel ("?MSI:DESCRIPCION") and the totals' displays ("?LOC:H_ES",
// "?LOC:H_R") are bound by their use labels. For the history, planPanel() with the history
// tables, `matched` {"PERIOD", "F_MP"} and the master "HMP".

#include <string>
#include <utility>
#include <vector>

#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::lists {

struct PanelDecl {
  std::string master = "MSI";                                           // the table of the selected row
  std::vector<std::string> matched{ "PERIOD" };                         // child fields checked against the master's
  ChildList instructions{}, crews{}, materials{};                       // childOf the master
  std::string estimated = "LOC:H_ES", real = "LOC:H_R";                 // the crew-hour totals
  int places = 0;                                                       // their decimal places
  ButtonDecl workers{ .control = "?BUTTON4", .call = "KEVLO:SLCTCT" };  // control "": none
};

// The panel of the preventive plan: INS with TIN, CUA with TCU, MAT with TMA under MSI.
PanelDecl planPanel();
// The plan's master view: MSI with its period's (TPE) and its equipment's (MAQ) descriptions.
classlib::ViewDecl planView();
// The equipment entry "?GLO:NRO_MAQUINA" with its "..." button ("?CALLLOOKUP"), through the
// equipment selector TEBO9:SLCMAQ.
LookupDecl equipmentLookup();
// The buttons to the preventive in the MSI buffer: "Materiales" (?BUTTON8), "Instructivos"
// (?BUTTON6) and "Cuadrillas" (?BUTTON7).
std::vector<ButtonDecl> preventiveButtons();
// The window with the panel's three lists after its own (instructions, crews, materials),
// its totals and its workers button.
WindowDecl withPanel(WindowDecl window, const PanelDecl& panel);

}  // namespace kelvo::lists
