#include "kelvo/frame/Security.h"

#include <atomic>

namespace kelvo::frame {

rt::Byte SecurityService::O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user) {
  return grd55::O_VERIFI(procedure, application, user);
}

std::string SecurityService::LEERSPR(std::string_view procedure, std::string_view application) {
  return grd55::LEERSPR(procedure, application);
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
  static SecurityService grd55Service;
  return grd55Service;
}

void setSecurity(SecurityService* service) { installed.store(service); }

}  // namespace kelvo::frame
