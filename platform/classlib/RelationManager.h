#pragma once
// Relation manager (`Relate:` prefix): a table with its relations. Opens and closes the
// table (and, after SetOpenRelated, its related tables with it), and gives the list layer
// the relations and the quick-scan flag. One per table per thread.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/classlib/FileManager.h"
#include "platform/classlib/TableDecl.h"

namespace kelvo::classlib {

class RelationManager {
 public:
  static constexpr std::size_t kQuickScanBatch = 1024;

  struct Relation {
    const RelationDecl* decl;
    RelationManager* other;  // the table at the other end
    bool otherIsChild;       // true: `other` holds rows of this one; false: `other` is a lookup (parent)
  };

  explicit RelationManager(FileManager& file) : file_(&file) {}
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  FileManager& File() const { return *file_; }
  const TableDecl& Decl() const { return file_->Decl(); }

  // Wiring, done once by the data module.
  void AddRelation(const RelationDecl& decl, RelationManager& other, bool otherIsChild);
  const std::vector<Relation>& Relations() const { return relations_; }
  std::vector<const Relation*> Children() const;
  std::vector<const Relation*> Lookups() const;
  // The relation with the table of that prefix, nullptr when there is none.
  const Relation* RelationWith(std::string_view prefix) const;

  // Open opens the table; with open-related on, also every directly related table (one
  // level: a related table's own relations are not followed). All or nothing: when one
  // fails, those opened are closed again and the level (3) is returned.
  void SetOpenRelated(bool on = true) { openRelated_ = on; }
  bool OpenRelated() const { return openRelated_; }
  int Open();
  // Closes what the matching Open opened.
  int Close();

  // Read-ahead for passes over a whole range (totals): larger keyset batches.
  void SetQuickScan(bool on);
  bool QuickScan() const { return quickScan_; }

 private:
  FileManager* file_;
  std::vector<Relation> relations_;
  bool openRelated_ = false;
  bool quickScan_ = false;
  std::vector<std::vector<FileManager*>> opened_;  // per Open: the related tables it opened
};

}  // namespace kelvo::classlib
