#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra::FieldDetail
{
bool* NextFlagSlot()
{
    // An address stays valid until 16 further calls on the same thread.
    thread_local bool s_Ring[16] = {};
    thread_local uint32_t s_Next = 0;
    bool* slot = &s_Ring[s_Next];
    s_Next = (s_Next + 1) % 16;
    return slot;
}
} // namespace Tovra::FieldDetail
