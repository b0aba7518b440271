#pragma once
// The database the data module reads. The host names it once (before DT40:INIT); each thread
// then opens its own read-only connection on first use and closes it when the thread ends.

#include <string>
#include <string_view>

#include "platform/db/Driver.h"

namespace kelvo::dt40 {

// A path or `sqlite:PATH`, or `postgresql://...`. Threads that already hold a connection
// move to the new database the next time they open a table with none open.
void setDatabase(std::string_view url);
std::string database();

// The calling thread's connection (db::Access::ReadOnly), opened now if need be.
// Throws db::Error when no database was named or it cannot be opened.
db::Connection& connection();

// Closes every table of the calling thread (whatever their open counts) and its connection.
void closeThreadTables();
// The same for a thread that is done, except that its connection, if its driver says it is
// fit to serve another thread (db::Connection::reusable), is kept for the next thread that
// reads the same database, with the statements it has prepared: a window opened on a new
// thread (as the desktop opens each) reads without connecting and preparing again.
void releaseThreadConnection();

}  // namespace kelvo::dt40
