#pragma once
// The module as the host sees it: the two lifecycle entries and the export table of the
// window procedures.
//
// Loading the module (the process loading this library, or the program starting when it is
// linked in) builds the module's own translator, fuzzy matcher, error manager and settings
// manager ("Kelvo.INI"); unloading destroys them. Until KELVO_INIT hands over the host's own
// managers, the module works through those.
//
// Every window procedure takes no arguments and returns when its window closes; it talks to
// its caller through GlobalRequest / GlobalResponse and the record buffers of the calling
// thread (platform/dt40/Variables.h). Codes of that protocol: kelvo/frame/Codes.h.

#include <string>
#include <string_view>
#include <vector>

#include "kelvo/frame/Codes.h"

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::module {

// KELVO:INIT. Either argument may be null (absent). Acts once per process: a second call does
// nothing. Adopts the managers given, hands CurrentErrors() to every table manager, then
// calls TEBO9:INIT, DT40:INIT, NAVI0:INIT, VORA:INIT with the two arguments as passed.
// The managers must outlive every window the host runs, up to KELVO_KILL.
void KELVO_INIT(classlib::ErrorClass* errors, classlib::INIClass* settings);
// KELVO:KILL. Acts once per process (also without a prior KELVO_INIT): calls TEBO9:KILL,
// DT40:KILL, NAVI0:KILL, VORA:KILL in that order, then puts the module's own managers back
// in use, so that the host may destroy its own. The module's own objects stay until unload.
// Windows should no longer be called.
void KELVO_KILL();

// The managers in use: the host's after KELVO_INIT, else the module's own.
classlib::ErrorClass& CurrentErrors();
classlib::INIClass& CurrentSettings();

// Subsystems, for grouping the host's menus. The module frame has no window of its own.
enum Subsystem : int {
  kModuleFrame = 1,        // module frame and shared services
  kReferenceLists = 2,     // reference and detail lists
  kPreventiveQueries = 3,  // preventive maintenance consultations
  kRepairs = 4,            // outsourced repair tracking
  kLaunchers = 5,          // query launchers and classification filter (the query frame too)
};
std::string_view subsystemName(int subsystem);  // Spanish, for menus

struct Export {
  std::string_view entry;      // "KEVLO:SLCARE", "MCONSULTA"
  std::string_view procedure;  // "Kevlo:SlcARE": security, settings and error reporting
  std::string_view title;      // window title, for menus
  int subsystem;               // Subsystem
  void (*run)();               // the window procedure
};

// The 32 window procedures, in the module's export order (the n-th uses resource
// "Kelvo$Kelvo" + n in three digits).
const std::vector<Export>& exports();
// "Kelvo$Kelvo" + the entry's place in the table, in three digits.
std::string resourceName(const Export& e);
// By entry name, without regard to case; nullptr when the module exports no such entry.
const Export* findExport(std::string_view entry);
// Calls the entry on the calling thread and returns when its window closes, with its
// identity (frame::Identity) as the current call. False (nothing called) when there is no
// such entry.
bool call(std::string_view entry);

}  // namespace kelvo::module
