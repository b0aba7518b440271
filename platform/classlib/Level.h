#pragma once
// Level codes: what the class library's operations return instead of raising errors. A plain
// enum, so that the ints the operations return compare with it and take it as it is.

namespace kelvo::classlib {

enum Level : int {
  Benign = 0,  // go on
  Fatal = 3,   // stop: the operation failed
  Notify = 5,  // handled / filtered / no (more) rows
};

}  // namespace kelvo::classlib
