/*
 * Leaves the library's lifecycle code to one macro, expanded in its namespace.
 */
#include "platform/tebo9/Tebo9.h"

#include "platform/classlib/LibraryManagers.h"

namespace kelvo::tebo9 {

KELVO_LIBRARY_LIFECYCLE()

}  // namespace kelvo::tebo9
