/*
 * Defines the single process-wide counter that the header's inline functions read and advance.
 */
#include "core/Source/RTTI/ObjectStateStamp.h"

namespace Tovra
{
std::atomic<uint64_t> ObjectStateStampDetail::g_Stamp{1};
} // namespace Tovra
