/*
 * Expands the lifecycle macro inside this namespace, where its definitions belong.
 */
#include "platform/navi0/Navi0.h"

#include "platform/classlib/LibraryManagers.h"

namespace kelvo::navi0 {

KELVO_LIBRARY_LIFECYCLE()

}  // namespace kelvo::navi0
