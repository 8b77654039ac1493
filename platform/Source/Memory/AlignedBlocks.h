#pragma once
// Blocks aligned to their own size, taken straight from the system's pages, for allocators that find a
// block's bookkeeping by masking an address inside it (the object arena's slabs). The general heap gives such
// a block only by mapping twice its size and writing its own headers on two pages the block never uses.

#include <cstddef>

namespace Tovra
{
// A block of bytes (a power of two and a whole number of pages) at a multiple of bytes, or null when bytes is
// not such a size or the system has no memory left. The pages are fresh zero pages, each touched only when
// first used; once the process has taken several megabytes of blocks they are huge pages where the system
// gives them on request. Safe from any thread.
void* AllocateAlignedBlock(size_t bytes);
// Gives a block of AllocateAlignedBlock back to the system; bytes is the size it was asked with.
void FreeAlignedBlock(void* block, size_t bytes) noexcept;
} // namespace Tovra
