#pragma once
// The generator's commands as the kelvo program runs them. Exit status 0 on success, 1 when
// the database could not be made or read, 2 for arguments it cannot take.

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvo::tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// `kelvo demo-db ...`; `args` are the words after "demo-db". Progress goes to `err`; the
// summary of the run and a few rows read back from the new database go to `out`.
int demoDbMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelvo::tools
