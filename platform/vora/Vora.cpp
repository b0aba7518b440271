#include "platform/vora/Vora.h"

#include "platform/classlib/LibraryManagers.h"

namespace kelvo::vora {

KELVO_LIBRARY_LIFECYCLE()

}  // namespace kelvo::vora
