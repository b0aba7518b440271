#pragma once
// Table declarations as data: what a table manager needs to know about its table.
// The data module (platform/dt40) fills these from its definitions file.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Types.h"

namespace kelvo::classlib {

struct FieldDecl {
  int number = 0;    // declaration number in the table, from 1 (gaps allowed)
  std::string name;  // "NRO_MAQUINA"; also the SQL column name
  rt::FieldType type = rt::FieldType::Long;
  int size = 0;    // CSTRING(n)/STRING(n): n; numbers: their width in bytes
  int places = 0;  // DECIMAL only
};

struct KeyDecl {
  std::string name;                     // "MSI:MSILLAVE6"
  std::vector<std::string> components;  // field names, in key order
  bool unique = true;                   // every key of the data module ends in unique components
  std::vector<std::size_t> columns;     // components as indexes into TableDecl::fields

  std::string_view localName() const {  // "MSILLAVE6"
    auto colon = name.find(':');
    return colon == std::string::npos ? std::string_view(name) : std::string_view(name).substr(colon + 1);
  }
};

struct TableDecl {
  std::string prefix;   // "MSI", "A_MAQ"
  std::string sqlName;  // "MSI"; A_MAQ is the MAQ table
  std::vector<FieldDecl> fields;
  std::vector<KeyDecl> keys;

  // A second buffer over another table's rows (A_MAQ over MAQ): no table of its own.
  bool isAlias() const { return prefix != sqlName; }

  // -1 when the table has no such field.
  int fieldIndex(std::string_view field) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == field) return static_cast<int>(i);
    return -1;
  }
  const FieldDecl* findField(std::string_view field) const {
    int i = fieldIndex(field);
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
  }
  // Accepts "MSI:MSILLAVE6" or "MSILLAVE6".
  const KeyDecl* findKey(std::string_view key) const {
    for (const auto& k : keys)
      if (k.name == key || k.localName() == key) return &k;
    return nullptr;
  }
};

// One-to-many: each child row refers to at most one parent row. Lookups (a catalogue joined
// to a list) are relations too, with the catalogue as parent.
struct RelationDecl {
  std::string parent, child;                               // prefixes
  std::vector<std::pair<std::string, std::string>> links;  // (parent field, child field), in link order
  std::string parentKey;                                   // the parent's key the links fill ("MSI:MSILLAVE")
  std::string childKey;                                    // a child key that starts with the links, or ""
};

}  // namespace kelvo::classlib
