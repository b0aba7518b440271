#pragma once
// The script's target in a real run: the module's export table and the data module's
// variables of the calling thread, reached by name.

#include "host/ScriptRunner.h"

namespace kelvo::host {

class ModuleTarget : public ScriptTarget {
 public:
  bool hasEntry(std::string_view entry) const override;
  void call(std::string_view entry) override;
  Read get(std::string_view name) const override;
  std::string set(std::string_view name, std::string_view value) override;
};

}  // namespace kelvo::host
