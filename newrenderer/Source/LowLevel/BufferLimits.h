#pragma once
// The size rule every back end applies to the vertex and index buffers it makes.

#include <cstdint>

namespace Tovra
{
// Larger buffers than this are refused: their byte size would not fit the engine's 32-bit counters.
constexpr uint64_t kMaxBufferBytes = 0x7FFFFFFF;

// The bytes of a buffer of count elements of elementBytes each; 0, with "Can't create <kind> buffer of
// <count> <elements> (<elementBytes> bytes each)" logged, for an empty or too large buffer.
uint64_t CheckedBufferBytes(uint32_t count, uint32_t elementBytes, const char* kind, const char* elements);
} // namespace Tovra
