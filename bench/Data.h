#pragma once
// The benchmark's databases: made once by the demo generator and kept (SQLite files under the
// data directory; PostgreSQL databases kelvo_bench_small / kelvo_bench_large on the server of
// an admin URL), made again only when missing or made with other settings. A stamp says what
// a database holds and how long it took to make: a file beside the SQLite database, the
// database's comment on PostgreSQL.

#include <cstdint>
#include <string>

#include "platform/db/Driver.h"
#include "tools/Model.h"

namespace kelvo::bench {

enum class Size { Small, Large };

// Scale 32 gives about 10,000 preventives; scale 3200 gives 1,026,198 preventives and
// 6,389,172 history rows (seed 1).
int scaleOf(Size size);
tools::DemoConfig configOf(Size size);
const char* sizeName(Size size);  // "small" / "large"

struct Dataset {
  db::Engine engine = db::Engine::SQLite;
  Size size = Size::Small;
  std::string url;  // what db::Connection::open and the raw side take
  std::int64_t preventives = 0;
  std::int64_t history = 0;
  double generatorSeconds = 0;  // the generator's time when this database was made
  bool madeNow = false;         // made by this run (else taken from the cache)
};

// An SQLite database under `dir` (created if need be).
Dataset prepareSqlite(const std::string& dir, Size size);
// A PostgreSQL database on the server of `adminUrl` (a role that may create databases).
Dataset preparePostgres(const std::string& adminUrl, Size size);

// adminUrl with its database replaced by `name`.
std::string urlWithDatabase(const std::string& adminUrl, const std::string& name);

}  // namespace kelvo::bench
