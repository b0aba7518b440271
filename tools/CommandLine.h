#pragma once
// `kelvo demo-db [--out PATH | --db URL] [--scale N] [--seed S] [--today AAAA-MM-DD] [--force]`

#include <string>
#include <vector>

#include "platform/runtime/Types.h"
#include "tools/DemoDb.h"

namespace kelvo::tools {

struct DemoDbArgs {
  DemoRequest request;
  bool help = false;
  bool noUsers = false;  // --no-users: the maintenance data only, no security tables or users
};

// The arguments after "demo-db". `today` is the reference date unless --today gives another.
// Throws DemoError with a Spanish message for anything it cannot take.
DemoDbArgs parseDemoDbArgs(const std::vector<std::string>& args, rt::Date today);

std::string demoDbUsage();

}  // namespace kelvo::tools
