#pragma once
// PostgreSQL implementation of the driver interface (internal to platform/db).

#include <memory>
#include <string_view>

#include "platform/db/Driver.h"

namespace kelvo::db::postgres {

// url: postgresql://... or postgres://...
std::unique_ptr<Connection> open(std::string_view url, Access access);

}  // namespace kelvo::db::postgres
