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
// For a thread that is done: closes its tables as closeThreadTables does, and when the thread
// ends, hands its connection, if its driver finds it fit to serve another thread
// (db::Connection::reusable), with the statements it has prepared, to the next thread that
// reads the same database: a window opened on a new thread (as the desktop opens each) reads
// without connecting and preparing again. The thread's views, which give their statements back
// as the thread ends, go before its connection is handed on.
void releaseThreadConnection();

}  // namespace kelvo::dt40
