#include "platform/classlib/ViewManager.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <variant>

#include "platform/classlib/SqlCondition.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib {
namespace {

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

std::string aliasOf(std::size_t table) { return table == 0 ? "A" : "J" + std::to_string(table); }

}  // namespace

ViewManager::ViewManager(FileManager& primary) { addTable(primary, {}); }

ViewManager::ViewManager(const ViewDecl& decl, TableLookup lookup) : lookup_(lookup) {
  FileManager* primary = lookup ? lookup(decl.primary) : nullptr;
  if (!primary) throw std::invalid_argument("Vista: tabla desconocida «" + decl.primary + "»");
  addTable(*primary, {});
  for (const JoinDecl& j : decl.joins) {
    const auto colon = j.key.find(':');
    const std::string prefix = j.key.substr(0, colon);
    FileManager* table = colon == std::string::npos ? nullptr : lookup(prefix);
    if (!table) throw std::invalid_argument("Vista de " + decl.primary + ": llave desconocida «" + j.key + "»");
    Join(*table, j.key, j.from, j.fields);
  }
}

ViewManager::~ViewManager() { Close(); }

void ViewManager::addTable(FileManager& file, const std::vector<std::string>& fields) {
  plans_.clear();
  for (const ViewTable& t : tables_)
    if (t.file->Decl().prefix == file.Decl().prefix)
      throw std::invalid_argument("Vista: la tabla " + file.Decl().prefix + " ya está en la vista");
  ViewTable t{ &file, {}, columns_.size(), nullptr, {} };
  const TableDecl& d = file.Decl();
  if (fields.empty()) {
    for (std::size_t i = 0; i < d.fields.size(); ++i) t.fields.push_back(i);
  } else {
    for (const std::string& name : fields) {
      std::string_view n = name;
      if (auto colon = n.find(':'); colon != std::string_view::npos) {
        if (n.substr(0, colon) != d.prefix)
          throw std::invalid_argument("Vista: el campo «" + name + "» no es de la tabla " + d.prefix);
        n = n.substr(colon + 1);
      }
      const int i = d.fieldIndex(n);
      if (i < 0) throw std::invalid_argument("Vista: la tabla " + d.prefix + " no tiene el campo «" + name + "»");
      t.fields.push_back(static_cast<std::size_t>(i));
    }
  }
  const RecordRef& buffer = file.Buffer();
  for (std::size_t f : t.fields)
    columns_.push_back({ tables_.size(), f, d.fields[f].type, buffer.data(), &buffer.accessor(f) });
  tables_.push_back(std::move(t));
}

ViewManager& ViewManager::Join(FileManager& table, std::string_view keyName, const std::vector<std::string>& from,
                               const std::vector<std::string>& fields) {
  const TableDecl& d = table.Decl();
  const KeyDecl* key = d.findKey(keyName);
  if (!key)
    throw std::invalid_argument("Vista: la tabla " + d.prefix + " no tiene la llave «" + std::string(keyName) + "»");
  if (from.size() != key->components.size())
    throw std::invalid_argument("Vista: la llave " + key->name + " tiene " + std::to_string(key->components.size()) +
                                " componentes y se dieron " + std::to_string(from.size()) + " campos");
  std::vector<std::pair<std::size_t, std::size_t>> sources;
  for (const std::string& f : from) {
    auto where = locate(f);
    if (!where) throw std::invalid_argument("Vista: el campo «" + f + "» no está en la vista");
    sources.push_back(*where);
  }
  addTable(table, fields);
  tables_.back().key = key;
  tables_.back().from = std::move(sources);
  return *this;
}

std::optional<std::pair<std::size_t, std::size_t>> ViewManager::locate(std::string_view name) const {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view prefix = name.substr(0, colon), field = name.substr(colon + 1);
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    const TableDecl& d = tables_[t].file->Decl();
    if (!rt::equalNoCase(d.prefix, prefix)) continue;
    for (std::size_t i = 0; i < d.fields.size(); ++i)
      if (rt::equalNoCase(d.fields[i].name, field)) return std::make_pair(t, i);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ViewManager::FieldPos> ViewManager::Find(std::string_view name) const {
  auto where = locate(name);
  if (!where) return std::nullopt;
  const ViewTable& t = tables_[where->first];
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (t.fields[i] == where->second) return FieldPos{ where->first, where->second, t.firstColumn + i };
  return std::nullopt;
}

// ---- SQL handed to the view

int ViewManager::SetSqlFilter(std::string_view condition) {
  errorText_.clear();
  const std::string text(trimmed(condition));
  filter_.clear();
  plans_.clear();
  if (text.empty()) return Level::Benign;
  // Outside text: checked before any of it reaches the database.
  if (auto refused = checkSqlCondition(text, PrimaryDecl(), "A")) {
    errorText_ = "Condición SQL no válida para " + PrimaryDecl().prefix + ": " + *refused;
    return Level::Fatal;
  }
  try {
    db::Connection& conn = Primary().Source().connection();
    // Reading no row still makes the engine check every name of the condition.
    auto probe = conn.prepare("SELECT 1 FROM " + PrimaryDecl().sqlName + " A WHERE (" + text + ") AND 1=0");
    probe->step();
  } catch (const db::Error& e) {
    errorText_ = "Condición SQL no válida para " + PrimaryDecl().prefix + ": " + e.what();
    if (e.connectionLost()) {
      Close();
      Primary().Source().connectionLost();
    }
    return Level::Fatal;
  } catch (const std::exception& e) {
    errorText_ = "Condición SQL no válida para " + PrimaryDecl().prefix + ": " + e.what();
    return Level::Fatal;
  }
  filter_ = text;
  plans_.clear();
  return Level::Benign;
}

int ViewManager::SetSqlOrder(std::string_view order) {
  errorText_.clear();
  sqlOrder_.clear();
  std::vector<std::size_t> columns;
  std::string_view rest = trimmed(order);
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view term = trimmed(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    std::string t = rt::upper(term);
    // "A.SUCURSAL", "SUCURSAL", optionally "ASC": the order must stay a column order so
    // that the list can seek on it.
    if (t.size() > 4 && t.compare(t.size() - 4, 4, " ASC") == 0) t = std::string(trimmed(t.substr(0, t.size() - 4)));
    if (t.size() > 2 && t.compare(0, 2, "A.") == 0) t = t.substr(2);
    const int field = PrimaryDecl().fieldIndex(t);
    if (field < 0) {
      errorText_ = "Orden SQL no válido para " + PrimaryDecl().prefix + ": «" + std::string(term) + "»";
      return Level::Fatal;
    }
    bool seen = false;
    for (std::size_t c : columns) seen = seen || c == static_cast<std::size_t>(field);
    if (!seen) columns.push_back(static_cast<std::size_t>(field));
  }
  sqlOrder_ = std::move(columns);
  return Level::Benign;
}

void ViewManager::RestoreSql(const SqlState& state) {
  if (state.filter == filter_ && state.order == sqlOrder_) return;
  filter_ = state.filter;
  sqlOrder_ = state.order;
  plans_.clear();
}

// ---- reading

db::Engine ViewManager::Engine() const {
  try {
    return Primary().Source().connection().engine();
  } catch (const db::Error&) {
    return db::Engine::SQLite;
  }
}

std::string ViewManager::innerWhere(const SqlFragment& where) const {
  std::string w = where.sql.empty() ? "1=1" : where.sql;
  if (!filter_.empty()) w += " AND (" + filter_ + ")";
  return w;
}

namespace {
// The names a page gives the code a catalogue is looked up by, and that code's greatest
// stored form.
std::string codeKey(std::size_t table, std::size_t component) {
  return "K" + std::to_string(table) + "_" + std::to_string(component);
}
std::string codeKeyHigh(std::size_t table, std::size_t component) { return codeKey(table, component) + "H"; }
}  // namespace

bool ViewManager::isCodeJoin(const ViewTable& j, std::size_t c) const {
  const auto [st, sf] = j.from[c];
  return rt::isText(j.file->Decl().fields[j.key->columns[c]].type) &&
         rt::isText(tables_[st].file->Decl().fields[sf].type);
}

std::string ViewManager::pageCodeKeys() const {
  std::string s;
  for (std::size_t t = 1; t < tables_.size(); ++t) {
    const ViewTable& j = tables_[t];
    for (std::size_t c = 0; c < j.key->columns.size(); ++c) {
      if (j.from[c].first != 0 || !isCodeJoin(j, c)) continue;
      const std::string v = "RTRIM(" + columnName(PrimaryDecl().fields[j.from[c].second], "A") + ")";
      s += ", " + v + " AS " + codeKey(t, c) + ", " + v + " || '" +
           codeBlanks(j.file->Decl().fields[j.key->columns[c]]) + "' AS " + codeKeyHigh(t, c);
    }
  }
  return s;
}

std::string ViewManager::armsSql(const std::string& select, std::span<const SqlFragment> arms,
                                 const SqlFragment& where) const {
  if (arms.empty()) return select + " WHERE " + innerWhere(where);
  std::string s;
  for (const SqlFragment& arm : arms)
    s += (s.empty() ? "" : " UNION ALL ") + select + " WHERE " + arm.sql + " AND " + innerWhere(where);
  return s;
}

int ViewManager::bindArms(db::Statement& st, std::span<const SqlFragment> arms, const SqlFragment& where) {
  if (arms.empty()) return bindAll(st, where.binds);
  int next = 1;
  for (const SqlFragment& arm : arms) next = bindAll(st, where.binds, bindAll(st, arm.binds, next));
  return next;
}

std::string ViewManager::joinSql(bool lateral, bool pageKeys) const {
  std::string s;
  for (std::size_t t = 1; t < tables_.size(); ++t) {
    const ViewTable& j = tables_[t];
    const TableDecl& d = j.file->Decl();
    const std::string alias = aliasOf(t);
    // A lookup through a unique key with one code among its components matches at most the
    // code followed by 0 to width blanks: width + 1 rows. In a whole row set these are taken
    // in key order up to that many, which the key's index gives; left open, the planner,
    // which expects hundreds of rows from the code's bounds, collects them through a bitmap
    // of the index first, the dearer way when it looks up thousands of codes. (A page keeps
    // the open form: a catalogue of a page or two is scanned, and would then be sorted too.)
    std::size_t codes = 0, forms = 0;
    for (std::size_t c = 0; c < j.key->columns.size(); ++c) {
      if (!isCodeJoin(j, c)) continue;
      ++codes;
      forms = codeBlanks(d.fields[j.key->columns[c]]).size() + 1;
    }
    const bool bounded = lateral && !pageKeys && j.key->unique && codes == 1;
    // LIMIT keeps the subquery from being flattened back into a plain join.
    s += lateral ? " LEFT JOIN LATERAL (SELECT * FROM " + d.sqlName + " " + alias + " WHERE "
                 : " LEFT JOIN " + d.sqlName + " " + alias + " ON ";
    for (std::size_t c = 0; c < j.key->columns.size(); ++c) {
      const FieldDecl& kf = d.fields[j.key->columns[c]];
      const auto [st, sf] = j.from[c];
      const FieldDecl& from = tables_[st].file->Decl().fields[sf];
      const std::string k = columnName(kf, alias);
      const std::string v = columnName(from, aliasOf(st));
      if (c) s += " AND ";
      if (isCodeJoin(j, c)) {
        // Codes: trailing blanks do not count. The bounds let the catalogue's key index
        // find the candidates; RTRIM decides. A page works out the code and its bound once
        // per row (pageCodeKeys), not once per catalogue row a scan looks at.
        const std::string blanks = codeBlanks(kf);
        const bool keyed = pageKeys && st == 0;
        const std::string code = keyed ? "A." + codeKey(t, c) : "RTRIM(" + v + ")";
        // On SQLite the bound above is the code as stored followed by the blanks: a code
        // with blanks of its own only makes it higher, and one call fewer a row.
        const std::string high = keyed     ? "A." + codeKeyHigh(t, c)
                                 : lateral ? "RTRIM(" + v + ") || '" + blanks + "'"
                                           : v + " || '" + blanks + "'";
        // Bounded, the deciding equality is written as a call, which the planner takes to
        // keep a third of the candidates, so that it costs stopping after the few it takes
        // rather than reading them all (the operator it estimates as a handful of rows).
        // On SQLite it is the RTRIM collation, which ignores trailing blanks as the calls
        // do without making two trimmed copies a row; the unary + keep its operands off any
        // index (SQLite would otherwise build one over the catalogue for that collation).
        const std::string same = bounded   ? "texteq(RTRIM(" + k + "), " + code + ")"
                                 : lateral ? "RTRIM(" + k + ") = " + code
                                           : "+" + k + " = +" + v + " COLLATE RTRIM";
        s += "(" + k + " >= " + code + " AND " + k + " <= " + high + " AND " + same + ")";
      } else {
        s += k + " = " + v;
      }
    }
    if (lateral)
      s += (bounded ? " ORDER BY " + keyOrderBy(d, *j.key, db::Engine::PostgreSQL, alias) + " LIMIT " +
                          std::to_string(forms)
                    : std::string(" LIMIT ALL")) +
           ") " + alias + " ON TRUE";
  }
  return s;
}

std::string ViewManager::ReadSql(const Query& q, db::Engine engine) const {
  const TableDecl& d = PrimaryDecl();
  // Several arms are one compound SELECT, ordered by result column: the primary table's
  // fields come first.
  const bool compound = q.arms.size() > 1;
  const std::string order = q.order.empty() ? ""
                            : compound      ? " ORDER BY " + keyset::orderByNumber(d, q.order, q.direction, engine)
                                            : " ORDER BY " + keyset::orderBy(d, q.order, q.direction, engine, "A");
  // The LIMIT is a number in the text. SQLite then keeps only the first rows while sorting;
  // bound as a parameter it sorts every row of the condition first (ten times slower on a
  // user's order that no index serves). PostgreSQL plans a bound limit for a tenth of the
  // rows, so that its generic plan looks dearer than one made for the values and it would
  // plan every read again. The number is the list's own, never outside input.
  const std::string limit = !q.limit ? "" : " LIMIT " + std::to_string(q.limit);
  if (tables_.size() == 1)
    return armsSql("SELECT " + columnList(d, "A") + " FROM " + d.sqlName + " A", q.arms, q.where) + order + limit;
  std::string cols;
  for (const Column& c : columns_) {
    if (!cols.empty()) cols += ", ";
    cols += columnName(tables_[c.table].file->Decl().fields[c.field], aliasOf(c.table));
  }
  // A page on SQLite: one join, walking the order's index and looking each row's catalogues
  // up as it goes (and so every row of an unconditioned read). Otherwise the primary
  // table's rows are chosen first, by whatever index suits the conditions, and only they are
  // joined: always on PostgreSQL; on SQLite under an SQL condition (which may name its
  // columns unqualified; LIMIT -1 keeps the subquery from being merged into the join).
  const bool sqlite = engine == db::Engine::SQLite;
  if (sqlite && filter_.empty()) {
    const std::string joined = "SELECT " + cols + " FROM " + d.sqlName + " A" + joinSql(false, false);
    if (q.limit || (q.where.binds.empty() && q.arms.empty())) return armsSql(joined, q.arms, q.where) + order + limit;
    // A whole row set under conditions: one join too, its order written so that no index
    // serves it, so that the planner picks the index by the conditions and sorts once
    // (left free, the code joins make it walk the whole order instead). Arms seek by their
    // equalities anyway.
    if (!q.order.empty())
      return armsSql(joined, q.arms, q.where) +
             (compound ? order : " ORDER BY " + keyset::orderBy(d, q.order, q.direction, engine, "A", true));
  }
  // A page on PostgreSQL works its codes out once it has its rows: computed beside the
  // columns, they would be computed for every row a sort looks at (the planner leaves so
  // cheap a call below the sort), half the cost of a first page of a condition no index serves.
  const bool pageKeys = !sqlite && q.limit;
  const std::string page =
      armsSql("SELECT " + columnList(d, "A") + " FROM " + d.sqlName + " A", q.arms, q.where) + order + limit;
  return "SELECT " + cols + " FROM (" + (pageKeys ? "SELECT A.*" + pageCodeKeys() + " FROM (" + page + ") A" : page) +
         (sqlite && !q.limit ? " LIMIT -1" : "") + ") A" + joinSql(!sqlite, pageKeys) +
         (q.order.empty() ? "" : " ORDER BY " + keyset::orderBy(d, q.order, q.direction, engine, "A"));
}

std::string ViewManager::statementKey(const std::string& sql, db::ReadHint hint) {
  return (hint == db::ReadHint::Bounded ? "B " : "S ") + sql;
}

void ViewManager::forgetStatementsOfOtherConnections(const db::Connection& conn) {
  // The thread's connection was replaced (another database, or a lost one reopened): what was
  // prepared on the old one must never run again.
  // (Not while a read is stepping one of them: the connection is replaced only between reads.)
  if (statementsOn_ == conn.serial() || !inUse_.empty()) return;
  statements_.clear();
  for (auto& [key, plan] : plans_) plan.statements[0] = plan.statements[1] = nullptr;  // into statements_
  statementsOn_ = conn.serial();
}

db::Statement& ViewManager::prepare(db::Connection& conn, const std::string& sql, db::ReadHint hint) {
  forgetStatementsOfOtherConnections(conn);
  auto& slot = statements_[statementKey(sql, hint)];
  if (!slot) slot = conn.borrow(sql, hint);
  return *slot;
}

namespace {
// A page read up to this many rows is small enough to take whole from the engine in one
// round trip; a longer one streams.
constexpr std::size_t kBoundedRows = 5000;
}  // namespace

int ViewManager::report(const std::string& text) {
  int level = Level::Fatal;
  if (ErrorClass* e = Primary().Errors()) {
    const int answer = e->TakeFileError(text, PrimaryDecl().prefix);
    if (answer != Level::Benign) level = answer;
  }
  return level;
}

int ViewManager::fail(const std::string& what, const db::Error& e) {
  if (e.connectionLost()) {
    Close();
    Primary().Source().connectionLost();
  }
  if (e.interrupted() || cancelled_.load()) return Level::Fatal;  // asked for: no report
  if (e.timedOut()) {
    // Not a fault of the table: the person is told, and the window goes on with what it has,
    // as after a cancel.
    if (ErrorClass* errors = Primary().Errors()) errors->ThrowMessage(e.what());
    return Level::Fatal;
  }
  return report(what + ": " + e.what());
}

namespace {
// Marks the connection of a read in progress, so that Interrupt() can reach it.
class Running {
 public:
  Running(std::mutex& m, db::Connection*& slot, db::Connection* conn) : m_(m), slot_(slot) {
    std::lock_guard lock(m_);
    previous_ = slot_;
    slot_ = conn;
  }
  ~Running() {
    std::lock_guard lock(m_);
    slot_ = previous_;
  }

 private:
  std::mutex& m_;
  db::Connection*& slot_;
  db::Connection* previous_ = nullptr;
};
}  // namespace

ViewManager::ReadPlan& ViewManager::planOf(const Query& q, db::Engine engine) {
  // What makes the SQL of a read: its order, direction, whether it has a limit, and its
  // conditions' text (the SQL filter is the view's and clears the plans when it changes).
  std::string key;
  key.reserve(q.where.sql.size() + 4 * q.order.size() + 8);
  key += engine == db::Engine::SQLite ? 'S' : 'P';
  key += q.direction == keyset::Direction::Forward ? 'F' : 'B';
  key += q.limit ? std::to_string(q.limit) : "A";
  for (std::size_t c : q.order) key += std::to_string(c) + ",";
  for (const SqlFragment& arm : q.arms) {
    key += '|';
    key += arm.sql;
  }
  key += '|';
  key += q.where.sql;
  auto [it, added] = plans_.try_emplace(std::move(key));
  if (added) it->second.sql = ReadSql(q, engine);
  return it->second;
}

int ViewManager::Read(const Query& q, const std::function<int(std::vector<rt::Value>&)>& row) {
  if (cancelled_.load()) return Level::Fatal;
  try {
    db::Connection& conn = Primary().Source().connection();
    forgetStatementsOfOtherConnections(conn);
    ReadPlan& plan = planOf(q, conn.engine());
    const std::string& sql = plan.sql;
    const db::ReadHint hint = q.limit > 0 && q.limit <= kBoundedRows ? db::ReadHint::Bounded : db::ReadHint::Stream;
    db::Statement*& prepared = plan.statements[hint == db::ReadHint::Bounded ? 0 : 1];
    if (!prepared) prepared = &prepare(conn, sql, hint);
    // A read started from inside another one (a record check reading this view) gets a
    // statement of its own.
    db::PooledStatement own;
    db::Statement* st = prepared;
    if (inUse_.count(st)) {
      own = conn.borrow(sql, hint);
      st = own.get();
    }
    struct Use {
      std::set<db::Statement*>& set;
      db::Statement* st;
      ~Use() { set.erase(st); }
    } use{ inUse_, st };
    inUse_.insert(st);
    st->reset();
    bindArms(*st, q.arms, q.where);
    Running running(runningMutex_, running_, &conn);
    ++queries_;
    lastSql_ = sql;
    // One row buffer for the read: a callback that hands back a used row (rather than keeping
    // this one) lets its vector and texts be read into again.
    std::vector<rt::Value> values;
    const std::size_t n = columns_.size();
    while (st->step()) {
      ++rowsRead_;
      values.resize(n);  // the last row's may have been moved away
      for (std::size_t c = 0; c < n; ++c) st->readValue(static_cast<int>(c), columns_[c].type, values[c]);
      const int r = row(values);
      if (r != Level::Benign) {
        st->reset();
        return r;
      }
      if (cancelled_.load()) {
        st->reset();
        return Level::Fatal;
      }
    }
    st->reset();
    return Level::Benign;
  } catch (const db::Error& e) {
    return fail("Error al leer la vista de " + PrimaryDecl().prefix, e);
  } catch (const std::exception& e) {
    return report("Error al leer la vista de " + PrimaryDecl().prefix + ": " + e.what());
  }
}

int ViewManager::Sum(std::span<const SqlFragment> arms, const SqlFragment& where,
                     const std::vector<std::size_t>& fields, std::vector<double>& sums, std::int64_t& count) {
  const std::string what = "Error al totalizar la vista de " + PrimaryDecl().prefix;
  if (cancelled_.load()) return Level::Fatal;
  try {
    db::Connection& conn = Primary().Source().connection();
    const TableDecl& d = PrimaryDecl();
    std::string sql = "SELECT COUNT(*)";
    if (arms.size() > 1) {
      // The rows of every arm, each arm seeking by its equalities, summed together.
      std::string values;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        sql += ", SUM(S" + std::to_string(i) + ")";
        values += (i ? ", " : "") + columnName(d.fields[fields[i]], "A") + " AS S" + std::to_string(i);
      }
      sql += " FROM (" +
             armsSql("SELECT " + (values.empty() ? "1" : values) + " FROM " + d.sqlName + " A", arms, where) + ")";
    } else {
      for (std::size_t f : fields) sql += ", SUM(" + columnName(d.fields[f], "A") + ")";
      sql += armsSql(" FROM " + d.sqlName + " A", arms, where);
    }
    db::Statement& st = prepare(conn, sql, db::ReadHint::Bounded);  // one row
    st.reset();
    bindArms(st, arms, where);
    Running running(runningMutex_, running_, &conn);
    ++queries_;
    lastSql_ = sql;
    std::vector<double> out(fields.size(), 0.0);
    std::int64_t n = 0;
    if (st.step()) {
      n = st.getInt(0);
      for (std::size_t i = 0; i < fields.size(); ++i)
        out[i] = st.isNull(static_cast<int>(i + 1)) ? 0.0 : st.getReal(static_cast<int>(i + 1));
    }
    st.reset();
    sums = std::move(out);
    count = n;
    return Level::Benign;
  } catch (const db::Error& e) {
    return fail(what, e);
  } catch (const std::exception& e) {
    return report(what + ": " + e.what());
  }
}

int ViewManager::Load(const std::vector<rt::Value>& row, bool keep) {
  std::vector<rt::Value> old;
  if (keep) old.reserve(columns_.size());
  for (std::size_t c = 0; c < columns_.size() && c < row.size(); ++c) {
    const Column& column = columns_[c];
    if (keep) old.push_back(column.get());
    if (!column.set(row[c])) {
      for (std::size_t b = 0; b < old.size(); ++b) columns_[b].set(old[b]);
      const TableDecl& d = tables_[columns_[c].table].file->Decl();
      return report("Valor fuera del rango del campo " + d.prefix + ":" + d.fields[columns_[c].field].name);
    }
  }
  return Level::Benign;
}

std::vector<rt::Value> ViewManager::Snapshot() const {
  std::vector<rt::Value> out;
  out.reserve(columns_.size());
  for (const Column& c : columns_) out.push_back(c.get());
  return out;
}

void ViewManager::Restore(const std::vector<rt::Value>& snapshot) const {
  for (std::size_t c = 0; c < columns_.size() && c < snapshot.size(); ++c) columns_[c].set(snapshot[c]);
}

void ViewManager::Interrupt() {
  cancelled_.store(true);
  std::lock_guard lock(runningMutex_);
  if (running_) running_->interrupt();
}

void ViewManager::Close() {
  plans_.clear();
  inUse_.clear();
  statements_.clear();
}

}  // namespace kelvo::classlib
