#pragma once
// SQLite implementation of the driver interface (internal to platform/db).

#include <memory>
#include <string_view>

#include "platform/db/Driver.h"

namespace kelvo::db::sqlite {

// path: a file path (never interpreted as a URI).
std::unique_ptr<Connection> open(std::string_view path, Access access);

}  // namespace kelvo::db::sqlite
