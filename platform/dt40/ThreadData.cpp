// Everything the data module keeps per thread: record buffers, table and relation managers,
// shared variables and the connection. Built on a thread's first use, destroyed (managers
// first, connection last) when the thread ends.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dt40/Database.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/SafeFile.h"

namespace kelvo::dt40 {
namespace {

// Position of each table in tables() (declaration order).
enum TableIndex : std::size_t {
// Tables.def is included several times, each time with other macros, to give another view of the
// same declarations. Here each table or alias yields one enumerator, so table_count is their
// number.
#define TABLE(P) P##_index,
#define ALIAS(P, OF) P##_index,
#include "platform/dt40/Tables.def"
  table_count
};

// Field accessors of each record struct, in declaration order.
#define TABLE(P) constexpr classlib::FieldAccessor P##Fields[] = {
// An alias reuses the accessor array of the table it stands for, so that table must come earlier
// in Tables.def.
#define ALIAS(P, OF) constexpr const classlib::FieldAccessor* P##Fields = OF##Fields;
#define FIELD(P, NUMBER, NAME, TYPE, SIZE) classlib::accessorOf<P##Record, &P##Record::NAME>(),
#define END_TABLE(P) \
  }                  \
  ;
#include "platform/dt40/Tables.def"

template <class R>
void clearRecord(void* r) {
  *static_cast<R*>(r) = R{};
}

// An alias gets a buffer of its own with the other table's layout, so the two can hold different
// records at once.
struct Buffers {
#define TABLE(P) P##Record P;
#define ALIAS(P, OF) OF##Record P;
#include "platform/dt40/Tables.def"
};

// Refs are placed by enumerator, which must equal the position in tables(). Each takes the address
// of a buffer, so b must stay in place while the managers use it.
std::vector<classlib::RecordRef> recordRefs(Buffers& b) {
  std::vector<classlib::RecordRef> refs(table_count);
#define TABLE(P) refs[P##_index] = classlib::RecordRef(&tables()[P##_index], &b.P, P##Fields, &clearRecord<P##Record>);
#define ALIAS(P, OF) TABLE(P)
#include "platform/dt40/Tables.def"
  return refs;
}

std::mutex urlMutex;
std::string databaseUrl;
// The SQLite file named, and its journals: no export or settings save may ever write them.
std::vector<rt::FileGuard> databaseGuards;

// Runs under urlMutex, held by setDatabase. The former guards go first, so a PostgreSQL or empty
// URL ends with none. "sqlite:data.db" loses its 7-character prefix and gives guards for data.db,
// data.db-journal, data.db-wal and data.db-shm; a URL with no known prefix is taken as a path.
void guardDatabase(std::string_view url) {
  databaseGuards.clear();
  if (url.starts_with("postgresql://") || url.starts_with("postgres://") || url.empty()) return;
  if (url.starts_with("sqlite:")) url.remove_prefix(7);
  const std::string path(url);
  for (const char* suffix : { "", "-journal", "-wal", "-shm" })
    databaseGuards.emplace_back(path + suffix, "la base de datos abierta");
}
std::atomic<unsigned> urlGeneration{ 0 };  // lets a thread see a change without taking the lock

// Connections of threads that are done, for the next thread that reads the same database: the
// desktop runs each window on a thread of its own, and a new connection costs a login and a
// server process on PostgreSQL, the schema read again on SQLite, and on both every statement
// prepared again (a window's first read on a new thread took 10 to 20 times its read on the
// same one). Only what the driver calls reusable is kept (db::Connection::reusable), a few at a
// time and for a few minutes at most; it is asked again when taken, as its server may have
// dropped it or its file been replaced meanwhile.
class KeptConnections {
 public:
  static constexpr std::size_t kMost = 4;
  static constexpr std::chrono::minutes kLongest{ 5 };

  void keep(std::string url, std::unique_ptr<db::Connection> conn) {
    std::unique_ptr<db::Connection> dropped;  // closed outside the lock
    std::lock_guard lock(mutex_);
    if (kept_.size() == kMost) {
      dropped = std::move(kept_.front().conn);
      kept_.erase(kept_.begin());
    }
    kept_.push_back({ std::move(url), std::move(conn), std::chrono::steady_clock::now() });
  }

  // The most recently kept connection to `url` that is still fit for use; nullptr if none.
  std::unique_ptr<db::Connection> take(const std::string& url) {
    std::vector<std::unique_ptr<db::Connection>> stale;  // closed outside the lock
    std::unique_ptr<db::Connection> found;
    {
      std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      takeOut(stale, [&](const Kept& k) { return now - k.since > kLongest; });
      for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->url != url) continue;
        found = std::move(it->conn);
        kept_.erase(std::next(it).base());
        break;
      }
    }
    if (found && !found->reusable()) {
      stale.push_back(std::move(found));
      return take(url);
    }
    return found;
  }

  // Closes those kept for any other database than `url`.
  void keepOnly(const std::string& url) {
    std::vector<std::unique_ptr<db::Connection>> others;  // closed outside the lock
    std::lock_guard lock(mutex_);
    takeOut(others, [&](const Kept& k) { return k.url != url; });
  }

 private:
  struct Kept {
    std::string url;
    std::unique_ptr<db::Connection> conn;
    std::chrono::steady_clock::time_point since;
  };

  // Moves the connections `drop` picks into `out` (under the lock, for closing after it).
  template <class Drop>
  void takeOut(std::vector<std::unique_ptr<db::Connection>>& out, Drop drop) {
    for (auto it = kept_.begin(); it != kept_.end();) {
      if (drop(*it)) {
        out.push_back(std::move(it->conn));
        it = kept_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::mutex mutex_;
  std::vector<Kept> kept_;  // oldest first
};

// Never destroyed: a thread may hand its connection over while the program ends.
KeptConnections& keptConnections() {
  static KeptConnections* kept = new KeptConnections;
  return *kept;
}

// Asked at every table, list and name a window opens: an index made once.
std::size_t indexOf(std::string_view prefix) {
  // The keys are views into the prefixes held by tables(). Lookup is case-sensitive, and an
  // unknown prefix gives table_count, which Access and Relate turn into a null pointer.
  static const std::unordered_map<std::string_view, std::size_t> index = [] {
    std::unordered_map<std::string_view, std::size_t> m;
    const auto& all = tables();
    for (std::size_t i = 0; i < all.size(); ++i) m.emplace(all[i].prefix, i);
    return m;
  }();
  const auto it = index.find(prefix);
  return it == index.end() ? table_count : it->second;
}

struct ThreadData final : classlib::ConnectionSource {
  std::unique_ptr<db::Connection> conn;  // declared first: destroyed after the managers
  std::string connUrl;
  unsigned connGeneration = ~0u;
  bool lost = false;
  bool handOn = false;  // releaseThreadConnection(): kept for another thread when this one ends

  Buffers buffers;
  rt::Byte globalRequest = 0, globalResponse = 0;
  rt::Long vcrRequest = 0;
  GLOVariables glo;
  QCLEntry qcl;
  GRDVariables grd;

  std::vector<std::unique_ptr<classlib::FileManager>> access;
  std::vector<std::unique_ptr<classlib::RelationManager>> relate;

  ThreadData() {
    if (tables().size() != table_count) std::abort();  // Tables.def and tables() disagree
    auto refs = recordRefs(buffers);
    for (std::size_t i = 0; i < table_count; ++i) {
      access.push_back(std::make_unique<classlib::FileManager>(tables()[i], refs[i], *this));
      relate.push_back(std::make_unique<classlib::RelationManager>(*access.back()));
    }
    for (const auto& r : relations()) {
      auto& parent = *relate[indexOf(r.parent)];
      auto& child = *relate[indexOf(r.child)];
      parent.AddRelation(r, child, true);
      child.AddRelation(r, parent, false);
    }
  }
  ~ThreadData() override {
    relate.clear();
    access.clear();
    // Last of the thread's state to go: every view of the thread has given its statements back.
    if (handOn && conn && !lost && connGeneration == urlGeneration.load() && conn->reusable())
      keptConnections().keep(std::move(connUrl), std::move(conn));
    conn.reset();
  }

  bool anyOpen() const {
    for (const auto& a : access)
      if (a->IsOpen()) return true;
    return false;
  }
  // Must run before conn is reset while the managers live on, so that they keep no statement of a
  // connection that is gone.
  void dropStatements() {
    for (auto& a : access) a->ResetStatements();
  }

  db::Connection& connection() override {
    if (conn && !lost && connGeneration == urlGeneration.load()) return *conn;
    const unsigned generation = urlGeneration.load();  // before the URL: a later change is seen next time
    std::string url = database();
    if (conn && (lost || (url != connUrl && !anyOpen()))) {
      dropStatements();
      conn.reset();
    }
    lost = false;
    if (!conn) {
      if (url.empty()) throw db::Error("No se ha indicado la base de datos");
      conn = keptConnections().take(url);
      if (!conn) conn = db::Connection::open(url, db::Access::ReadOnly);
      connUrl = url;
    }
    // With tables still open on the old database the thread stays there until they close.
    if (url == connUrl) connGeneration = generation;
    return *conn;
  }
  void connectionLost() override { lost = true; }
};

ThreadData& thread() {
  thread_local ThreadData data;
  return data;
}

}  // namespace

void setDatabase(std::string_view url) {
  {
    std::lock_guard lock(urlMutex);
    databaseUrl = std::string(url);
    guardDatabase(url);
    urlGeneration.fetch_add(1);
  }
  // Another database: the connections kept for the one before go (a server may then drop it).
  keptConnections().keepOnly(std::string(url));
}

std::string database() {
  std::lock_guard lock(urlMutex);
  return databaseUrl;
}

db::Connection& connection() { return thread().connection(); }

namespace {
void closeTables(ThreadData& t) {
  for (auto& r : t.relate) {
    while (r->File().IsOpen()) r->Close();
  }
  t.dropStatements();
}
}  // namespace

void closeThreadTables() {
  ThreadData& t = thread();
  closeTables(t);
  t.conn.reset();
  t.connUrl.clear();
  t.connGeneration = ~0u;
  t.handOn = false;
}

void releaseThreadConnection() {
  ThreadData& t = thread();
  closeTables(t);
  t.handOn = true;
}

classlib::FileManager* Access(std::string_view prefix) {
  std::size_t i = indexOf(prefix);
  return i < table_count ? thread().access[i].get() : nullptr;
}

classlib::RelationManager* Relate(std::string_view prefix) {
  std::size_t i = indexOf(prefix);
  return i < table_count ? thread().relate[i].get() : nullptr;
}

void forEachAccess(const std::function<void(classlib::FileManager&)>& visit) {
  for (auto& a : thread().access) visit(*a);
}

// The loop reaches only the calling thread's managers; those already built by other threads are
// not visited.
void SetErrorsAll(classlib::ErrorClass* errors) {
  classlib::FileManager::SetDefaultErrors(errors);
  for (auto& a : thread().access) a->SetErrors(errors);
}

#define TABLE(P)                                                             \
  P##Record& P() { return thread().buffers.P; }                              \
  classlib::FileManager& Access##P() { return *thread().access[P##_index]; } \
  classlib::RelationManager& Relate##P() { return *thread().relate[P##_index]; }
#define ALIAS(P, OF) TABLE(P)
#include "platform/dt40/Tables.def"

namespace keys {
// The key is searched for on the first call and the reference kept. With P = MSI and NAME = LLAVE6
// the name sought is "MSI:LLAVE6".
#define KEY(P, NAME, COMPONENTS)                                            \
  const KeyDecl& P##_##NAME() {                                             \
    static const KeyDecl& key = *tables()[P##_index].findKey(#P ":" #NAME); \
    return key;                                                             \
  }
#include "platform/dt40/Tables.def"
}  // namespace keys

rt::Byte& GlobalRequest() { return thread().globalRequest; }
rt::Byte& GlobalResponse() { return thread().globalResponse; }
rt::Long& VCRRequest() { return thread().vcrRequest; }
GLOVariables& GLO() { return thread().glo; }
QCLEntry& QCL() { return thread().qcl; }
GRDVariables& GRD() { return thread().grd; }

}  // namespace kelvo::dt40
