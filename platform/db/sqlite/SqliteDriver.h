#pragma once
// SQLite implementation of the driver interface (internal to platform/db).

#include <memory>
#include <string_view>

#include "platform/db/Driver.h"

namespace kelvo::db::sqlite {

// path: a file path (never interpreted as a URI). The first open starts SQLite as start() does.
std::unique_ptr<Connection> open(std::string_view path, Access access);

// Sets SQLite up for this process, once: it takes effect only before anything in the process
// has used SQLite (a program that also opens SQLite by itself calls it first).
void start();

}  // namespace kelvo::db::sqlite
