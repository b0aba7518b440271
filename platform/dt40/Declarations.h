#pragma once
// The data module's tables, keys and relations as data (from Tables.def).
// SQL names: a table is named by its prefix (A_MAQ reads the MAQ table), a column by its
// field name; plain unquoted identifiers.

#include <string_view>
#include <vector>

#include "platform/classlib/TableDecl.h"

namespace kelvo::dt40 {

using classlib::FieldDecl;
using classlib::KeyDecl;
using classlib::RelationDecl;
using classlib::TableDecl;

// Every table in declaration order, A_MAQ included (check isAlias() before writing rows or
// creating tables: A_MAQ has no table of its own).
const std::vector<TableDecl>& tables();
// By prefix ("MSI", "A_MAQ"); nullptr when unknown.
const TableDecl* findTable(std::string_view prefix);
const std::vector<RelationDecl>& relations();

// "MSI:MSILLAVE6"; nullptr when unknown.
const KeyDecl* findKey(std::string_view qualifiedName);
// "MSI:F_MP" -> the table and the field; nullptrs when unknown.
struct FieldLocation {
  const TableDecl* table = nullptr;
  const FieldDecl* field = nullptr;
  int index = -1;  // into table->fields
};
FieldLocation findField(std::string_view qualifiedName);

}  // namespace kelvo::dt40
