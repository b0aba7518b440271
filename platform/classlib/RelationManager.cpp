/*
 * Keeps a table's relations and opens or closes the table together with its related ones. Each
 * successful Open pushes the list of related files it opened, and Close pops the latest, so nested
 * pairs match even if the open-related flag changes in between.
 */
#include "platform/classlib/RelationManager.h"

namespace kelvo::classlib {

void RelationManager::AddRelation(const RelationDecl& decl, RelationManager& other, bool otherIsChild) {
  // Only the addresses are stored, so both objects must outlive this manager.
  relations_.push_back({ &decl, &other, otherIsChild });
}

std::vector<const RelationManager::Relation*> RelationManager::Children() const {
  // The pointers lead into relations_, and a later AddRelation may invalidate them.
  std::vector<const Relation*> out;
  for (const auto& r : relations_)
    if (r.otherIsChild) out.push_back(&r);
  return out;
}

std::vector<const RelationManager::Relation*> RelationManager::Lookups() const {
  std::vector<const Relation*> out;
  for (const auto& r : relations_)
    if (!r.otherIsChild) out.push_back(&r);
  return out;
}

const RelationManager::Relation* RelationManager::RelationWith(std::string_view prefix) const {
  for (const auto& r : relations_)
    if (r.other->Decl().prefix == prefix) return &r;
  return nullptr;
}

int RelationManager::Open() {
  int level = file_->Open();
  if (level != Level::Benign) return level;
  std::vector<FileManager*> opened;
  if (openRelated_) {
    for (const auto& r : relations_) {
      FileManager& other = r.other->File();
      // A table related to itself is already open from the call above.
      if (&other == file_) continue;
      int l = other.Open();
      if (l != Level::Benign) {
        // Undoes this call alone and pushes nothing, so a failed Open must not be followed by
        // Close, which would pop an earlier Open's list.
        for (auto* f : opened) f->Close();
        file_->Close();
        return l;
      }
      opened.push_back(&other);
    }
  }
  // Pushed even when empty, to keep one entry per Open.
  opened_.push_back(std::move(opened));
  return Level::Benign;
}

int RelationManager::Close() {
  if (!opened_.empty()) {
    for (auto* f : opened_.back()) f->Close();
    opened_.pop_back();
  }
  return file_->Close();
}

void RelationManager::SetQuickScan(bool on) {
  quickScan_ = on;
  file_->SetBatchSize(on ? kQuickScanBatch : FileManager::kDefaultBatch);
}

}  // namespace kelvo::classlib
