#pragma once
// The security service as the frame calls it. By default every call goes to GRD55, which
// also tells a refusal and a security it cannot read; a program may put another answerer in
// its place (tests answer with fixed rules and record what they were asked). The frame asks
// with the signed-in session's user, group and application (grd55::loginState()), never with
// what the GRD: variables hold.

#include <string>
#include <string_view>

#include "platform/grd55/Grd55.h"
#include "platform/runtime/Types.h"

namespace kelvo::frame {

class SecurityService {
 public:
  virtual ~SecurityService() = default;
  virtual rt::Byte O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user);
  virtual std::string LEERSPR(std::string_view procedure, std::string_view application);
  virtual std::string LEERSCC(std::string_view group, std::string_view label, std::string_view procedure,
                              std::string_view application);
  virtual void O_TRAERTF(std::string_view procedure, std::string_view module, std::string_view application,
                         std::string_view sheetName);
  virtual void GRD045(grd55::GrdQueueCtl& controls, grd55::GrdQueueCmp& fields);
  // The date picker: shows `date` and leaves the day chosen in it.
  virtual void O_CALENDAR(rt::Long& date);
};

SecurityService& security();
// nullptr: back to GRD55. The service must outlive the windows that use it.
void setSecurity(SecurityService* service);

}  // namespace kelvo::frame
