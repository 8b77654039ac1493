#pragma once
// Streams over bytes in memory: either an owned, growable buffer or a view on a caller's buffer.

#include <memory>

#include "platform/Source/IO/BaseStream.h"

namespace Tovra
{
class MemoryStream : public BaseStream
{
public:
    // An empty, growable, writable stream.
    static std::shared_ptr<IStream> Create(const char* name = nullptr);
    // A growable stream owning size zero bytes, positioned at 0.
    static std::shared_ptr<IStream> Create(uint32_t size, bool writable, const char* name = nullptr);
    // A growable, writable stream of size bytes whose contents are unspecified, for a producer that writes
    // every byte through GetData() (or discards the stream); empty when the memory is not there.
    static std::shared_ptr<IStream> CreateUninitialized(uint32_t size, const char* name = nullptr);
    // An empty, growable, writable stream with room for capacity bytes reserved (its size stays 0).
    static std::shared_ptr<IStream> CreateWithCapacity(uint32_t capacity, bool growable = true,
                                                       const char* name = nullptr);
    // copy false: a view on the caller's bytes (not growable; the buffer must outlive the stream, and must be
    // mutable when writable is set). copy true: an owned, growable copy. No data: like Create(size,
    // writable).
    static std::shared_ptr<IStream> CreateFromData(const void* data, uint32_t size, bool writable = false,
                                                   bool copy = false, const char* name = nullptr);

    // Appending in place, for a writer that keeps its own cursor instead of calling Write per value: the
    // stream's buffer (byte 0 of the stream) with room for at least count bytes after its end, grown
    // geometrically and not zeroed; capacity receives how many bytes from the start may be written. The
    // pointer holds until the stream next grows. Null when the stream cannot grow at its end (a view on a
    // caller's buffer, a position before the end, past 4 GiB).
    virtual uint8_t* ReserveAppend(uint32_t count, uint32_t& capacity) = 0;
    // The first size bytes of the reserved buffer (at least the current size) become the stream's contents,
    // with the position at their end; false when size is outside the reservation.
    virtual bool CommitAppend(uint32_t size) = 0;
    // A view on a caller's buffer (CreateFromData without a copy) turned onto other bytes, read from their
    // start, for a reader that takes one record after another; false, and nothing changed, for a stream
    // that owns its bytes.
    virtual bool ViewOther(const void* data, uint32_t size) = 0;
};
} // namespace Tovra
