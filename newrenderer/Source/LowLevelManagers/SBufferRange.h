#pragma once
// The record of a range handle: which part of which shared buffer pool a drawable writes its vertices or
// indices into. The pool's serial number (magic) taken with the range recognises a handle that outlived its
// pool. A new or released handle holds -1 everywhere and is dirty.

#include <cstdint>

namespace Tovra
{
struct SBufferRangeRecord
{
    int32_t offset = -1;
    int16_t poolIndex = -1;
    int16_t magic = -1;
    int32_t count = -1;
    bool dirty = true;

    void SetReleased()
    {
        offset = -1;
        poolIndex = -1;
        magic = -1;
        count = -1;
        dirty = true;
    }
};
} // namespace Tovra
