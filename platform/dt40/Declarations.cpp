/*
 * Expands Tables.def twice under different macro definitions to build the table and relation lists
 * in memory, and aborts the process at the first inconsistency. Tables come first: their fields
 * and keys are collected, then each key's component names are resolved to field positions.
 * Relations are then checked against those finished tables. Each list is built on first use and
 * not changed afterwards, so the lookup functions hand out pointers into it.
 */
#include "platform/dt40/Declarations.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvo::dt40 {
namespace {

// FIELD pastes its TYPE argument onto this prefix, so LONG becomes rt::FieldType::Long. A type
// word without a line here does not compile.
#define DT40_FTYPE_BYTE Byte
#define DT40_FTYPE_SHORT Short
#define DT40_FTYPE_LONG Long
#define DT40_FTYPE_REAL Real
#define DT40_FTYPE_DATE Date
#define DT40_FTYPE_TIME Time
#define DT40_FTYPE_STRING String
#define DT40_FTYPE_CSTRING CString

// Trims spaces around each item and drops empty ones: "A, B,,C" gives A, B and C. Items are
// copied, so the result does not depend on the input text.
std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> out;
  while (!list.empty()) {
    auto comma = list.find(',');
    auto item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) out.emplace_back(item);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return out;
}

// Being noreturn lets tableIn end without a return value and lets the checks below use a pointer
// right after testing it.
[[noreturn]] void badDeclaration(const std::string& what) {
  // A mistake in Tables.def: nothing can work, say where and stop.
  std::fprintf(stderr, "Tables.def: %s\n", what.c_str());
  std::abort();
}

// The reference points into the vector and is invalid after the next push_back, so the macros use
// it at once.
TableDecl& tableIn(std::vector<TableDecl>& all, std::string_view prefix) {
  for (auto& t : all)
    if (t.prefix == prefix) return t;
  badDeclaration("tabla no declarada: " + std::string(prefix));
}

// Turns component names into positions in table.fields, keeping the key's own order. With fields
// A, B, C, a key on "C,A" gets columns 2, 0.
void resolveKey(const TableDecl& table, KeyDecl& key) {
  key.columns.clear();
  for (const auto& c : key.components) {
    int i = table.fieldIndex(c);
    if (i < 0) badDeclaration(key.name + ": campo desconocido " + c);
    key.columns.push_back(static_cast<std::size_t>(i));
  }
  if (key.columns.empty()) badDeclaration(key.name + ": llave sin componentes");
}

std::vector<TableDecl> buildTables() {
  std::vector<TableDecl> all;
#define TABLE(P) all.push_back(TableDecl{ #P, #P, {}, {} });
// Copies the table as declared so far, so ALIAS must follow all FIELD and KEY lines of the table
// it names. Only the prefix and the key names change: MAQ:MAQLLAVE becomes A_MAQ:MAQLLAVE.
#define ALIAS(P, OF)                                                         \
  {                                                                          \
    TableDecl alias = tableIn(all, #OF);                                     \
    alias.prefix = #P;                                                       \
    for (auto& k : alias.keys) k.name = #P ":" + std::string(k.localName()); \
    all.push_back(std::move(alias));                                         \
  }
#define FIELD(P, NUMBER, NAME, TYPE, SIZE) \
  tableIn(all, #P).fields.push_back(FieldDecl{ NUMBER, #NAME, rt::FieldType::DT40_FTYPE_##TYPE, SIZE, 0 });
#define KEY(P, NAME, COMPONENTS) \
  tableIn(all, #P).keys.push_back(KeyDecl{ #P ":" #NAME, splitList(COMPONENTS), true, {} });
#include "platform/dt40/Tables.def"
  // Keys are resolved only after the whole list is read, when no field can be added any more, so a
  // KEY line may precede the FIELD lines it uses.
  for (auto& t : all) {
    for (std::size_t i = 0; i < t.fields.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (t.fields[i].name == t.fields[j].name) badDeclaration(t.prefix + ": campo repetido " + t.fields[i].name);
    for (auto& k : t.keys) resolveKey(t, k);
  }
  return all;
}

// Each link reads parentField=childField. Spaces around the '=' are not trimmed, so "A = B" yields
// "A " and fails the key comparison below. An empty CHILDKEY leaves childKey empty, which skips
// the child key checks.
std::vector<RelationDecl> buildRelations() {
  std::vector<RelationDecl> all;
#define RELATION(PARENT, CHILD, PARENTKEY, CHILDKEY, LINKS)                                        \
  {                                                                                                \
    RelationDecl r{ #PARENT, #CHILD, {}, #PARENT ":" #PARENTKEY, "" };                             \
    if (std::string_view(#CHILDKEY).size() > 0) r.childKey = #CHILD ":" #CHILDKEY;                 \
    for (const auto& link : splitList(LINKS)) {                                                    \
      auto eq = link.find('=');                                                                    \
      if (eq == std::string::npos) badDeclaration(r.parent + "->" + r.child + ": enlace " + link); \
      r.links.emplace_back(link.substr(0, eq), link.substr(eq + 1));                               \
    }                                                                                              \
    all.push_back(std::move(r));                                                                   \
  }
#include "platform/dt40/Tables.def"
  // Uses findTable, which needs only tables(). Calling relations() here would re-enter its own
  // static initialisation.
  for (const auto& r : all) {
    const TableDecl* parent = findTable(r.parent);
    const TableDecl* child = findTable(r.child);
    const std::string what = r.parent + "->" + r.child;
    if (!parent || !child) badDeclaration(what + ": tabla desconocida");
    const KeyDecl* pk = parent->findKey(r.parentKey);
    if (!pk) badDeclaration(what + ": llave desconocida " + r.parentKey);
    if (!r.childKey.empty() && !child->findKey(r.childKey)) badDeclaration(what + ": llave desconocida " + r.childKey);
    // Links may cover just the leading part of the parent key. For a key on A,B,C, links from A
    // and B pass, while links from A and C stop at the second one.
    if (r.links.empty() || r.links.size() > pk->components.size()) badDeclaration(what + ": enlaces");
    for (std::size_t i = 0; i < r.links.size(); ++i) {
      // The links fill the parent key's components in order, so a lookup is a keyed fetch.
      if (pk->components[i] != r.links[i].first) badDeclaration(what + ": el enlace no sigue la llave " + pk->name);
      if (!child->findField(r.links[i].second)) badDeclaration(what + ": campo desconocido " + r.links[i].second);
    }
    // The child key must start with the linked child fields in link order, and may continue with
    // others. Links to X and Y accept a key on X,Y,Z but refuse X,Z,Y; a key on X alone is caught
    // by the size test before it is indexed.
    if (!r.childKey.empty()) {
      const KeyDecl* ck = child->findKey(r.childKey);
      for (std::size_t i = 0; i < r.links.size(); ++i)
        if (i >= ck->components.size() || ck->components[i] != r.links[i].second)
          badDeclaration(what + ": la llave " + ck->name + " no empieza por los enlaces");
    }
  }
  return all;
}

}  // namespace

// The local static is initialised once even when several threads arrive together, and is only read
// afterwards.
const std::vector<TableDecl>& tables() {
  static const std::vector<TableDecl> all = buildTables();
  return all;
}

const TableDecl* findTable(std::string_view prefix) {
  for (const auto& t : tables())
    if (t.prefix == prefix) return &t;
  return nullptr;
}

const std::vector<RelationDecl>& relations() {
  static const std::vector<RelationDecl> all = buildRelations();
  return all;
}

// Key names are stored with their prefix, so the part before the colon picks the table and the
// full name is then compared.
const KeyDecl* findKey(std::string_view qualifiedName) {
  auto colon = qualifiedName.find(':');
  if (colon == std::string_view::npos) return nullptr;
  const TableDecl* t = findTable(qualifiedName.substr(0, colon));
  if (!t) return nullptr;
  for (const auto& k : t->keys)
    if (k.name == qualifiedName) return &k;
  return nullptr;
}

// Field names are stored without a prefix, so only the part after the first colon is looked up:
// "MSI:F_MP" searches F_MP in MSI.
FieldLocation findField(std::string_view qualifiedName) {
  auto colon = qualifiedName.find(':');
  if (colon == std::string_view::npos) return {};
  const TableDecl* t = findTable(qualifiedName.substr(0, colon));
  if (!t) return {};
  int i = t->fieldIndex(qualifiedName.substr(colon + 1));
  if (i < 0) return {};
  return { t, &t->fields[static_cast<std::size_t>(i)], i };
}

}  // namespace kelvo::dt40
