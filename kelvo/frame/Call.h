#pragma once
// Who a window procedure is when it runs: its entry, procedure name, title and resource come
// from the module's export table (kelvo/module/Exports.cpp), which sets them around the call.
// A window's own files repeat none of them.

#include <string>
#include <string_view>

namespace kelvo::frame {

struct Identity {
  std::string entry;      // "KEVLO:SLCARE"
  std::string procedure;  // "Kevlo:SlcARE": security, settings, error reports
  std::string title;      // "Areas ó Secciones": the window's title and the menus'
  std::string resource;   // "Kelvo$Kelvo025"
};

// The identity of the call in progress on this thread, from the innermost CallScope;
// nullptr outside any.
const Identity* currentCall();

// Makes `identity` the current call until destroyed (calls nest).
class CallScope {
 public:
  explicit CallScope(const Identity& identity);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  const Identity* outer_;
};

// Calls a window procedure of the module by its export entry ("KEVLO:SLCTCT") on this thread
// and returns when its window closes. False when the module exports no such entry (or has
// not given its table: setCaller).
bool call(std::string_view entry);
// The module hands its export table's caller over once, when it loads.
void setCaller(bool (*caller)(std::string_view entry));

}  // namespace kelvo::frame
