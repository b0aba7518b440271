/*
 * Passes the frame's security questions to GRD55 through virtual methods, so that an installed
 * service can answer instead. security() reads the installed pointer at each call: a replacement
 * takes effect from the next question on, even in a window already open.
 */
#include "kelvo/frame/Security.h"

#include <atomic>

namespace kelvo::frame {

// A refusal and an unreadable security are told by the service itself, so that the person
// knows why the window did not open.
rt::Byte SecurityService::O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user) {
  const rt::Byte allowed = grd55::O_VERIFI(procedure, application, user);
  // Shown before returning, so callers such as Admit need only act on the 0.
  if (allowed == 0) grd55::showRefusal(procedure, application);
  return allowed;
}

std::string SecurityService::LEERSPR(std::string_view procedure, std::string_view application) {
  std::string answer = grd55::LEERSPR(procedure, application);
  // Asked after each read, whatever the answer. LEERSCC below has no such step; AfterOpen calls it
  // only after this method.
  grd55::showSecurityFault();
  return answer;
}

std::string SecurityService::LEERSCC(std::string_view group, std::string_view label, std::string_view procedure,
                                     std::string_view application) {
  return grd55::LEERSCC(group, label, procedure, application);
}

void SecurityService::O_TRAERTF(std::string_view procedure, std::string_view module, std::string_view application,
                                std::string_view sheetName) {
  grd55::O_TRAERTF(procedure, module, application, sheetName);
}

void SecurityService::GRD045(grd55::GrdQueueCtl& controls, grd55::GrdQueueCmp& fields) {
  grd55::GRD045(controls, fields);
}

void SecurityService::O_CALENDAR(rt::Long& date) { grd55::O_CALENDAR(date); }

namespace {
std::atomic<SecurityService*> installed{ nullptr };
}  // namespace

SecurityService& security() {
  if (SecurityService* s = installed.load()) return *s;
  // Stateless default, created on first use.
  static SecurityService grd55Service;
  return grd55Service;
}

void setSecurity(SecurityService* service) { installed.store(service); }

}  // namespace kelvo::frame
