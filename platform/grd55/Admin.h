#pragma once
// Writing the security definitions: the demo generator and the definition editor (GRD045) go
// through here, on a read-write connection of their own, never the module's read-only one.
// Every method checks its input (Spanish std::invalid_argument, nothing written) and writes
// only GRD_ tables; the caller groups calls in a transaction (Transaction below).

#include <string>
#include <string_view>

#include "platform/db/Driver.h"
#include "platform/grd55/Security.h"

namespace kelvo::grd55 {

enum class Subject { Group, User };

class SecurityWriter {
 public:
  explicit SecurityWriter(db::Connection& connection) : db_(connection) {}

  void putApplication(std::string_view code, std::string_view name, std::string_view configuration);
  void putGroup(std::string_view code, std::string_view description);
  // Stores the argon2id hash of the password, never the password.
  void putUser(std::string_view login, std::string_view name, std::string_view password, std::string_view group,
               std::string_view company, bool active = true);
  void putProcedure(std::string_view application, std::string_view name, std::string_view title,
                    bool controlRightsActive = false);
  // Adds the procedure (untitled) when the application does not know it yet.
  void ensureProcedure(std::string_view application, std::string_view name);
  void setControlRightsActive(std::string_view application, std::string_view procedure, bool active);
  void putRight(std::string_view application, std::string_view procedure, Subject subject, std::string_view who,
                bool allowed, Rights rights = {});
  // noExec "1", "2" or blank; view one character or blank. A rule with both blank is removed,
  // which is what "no rule" means to LEERSCC.
  void putControlRule(std::string_view application, std::string_view group, std::string_view procedure,
                      std::string_view label, char noExec, char view);

  // Removes the procedures, rights and control rules of an application, and the application.
  void removeApplication(std::string_view code);
  // Removes the user and the rights written for that user.
  void removeUser(std::string_view login);

 private:
  db::Connection& db_;
};

// Begin on construction, rollback unless commit() was called.
class Transaction {
 public:
  explicit Transaction(db::Connection& connection);
  ~Transaction();
  void commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  db::Connection& db_;
  bool open_ = true;
};

}  // namespace kelvo::grd55
