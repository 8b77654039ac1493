#pragma once
// The engine's compressed container for saves and binary hierarchies: a 12-byte header (magic, block size,
// total) followed by independent raw LZ4 blocks of at most 256 KiB, each with its compressed and uncompressed
// size. Reading also accepts data that was never compressed and passes it through unchanged.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IStream;

inline constexpr uint32_t kCompressedStreamMagic = 0xC0AA5E55;
inline constexpr uint32_t kCompressedStreamBlockSize = 0x40000;

// A new memory stream holding the container of the source's bytes, positioned at 0; empty on failure. A null
// name gives "Compressed <source name>".
std::shared_ptr<IStream> CompressStream(IStream* source, const char* name = nullptr);
// A new memory stream holding the uncompressed bytes, positioned at 0; empty on failure. A null name gives
// "Decompressed <source name>".
std::shared_ptr<IStream> DecompressStream(IStream* source, const char* name = nullptr);

bool CompressStreamTo(IStream* source, IStream* destination);

// Bytes in memory, one of several runs that make a stream together.
struct SByteSpan
{
    const uint8_t* m_Bytes = nullptr;
    uint32_t m_Size = 0;
};
// Takes a container's bytes while it is being made, so that they can go on (to a file) before the last
// block is done. Write gets every byte once, in order, one call at a time; Placed gets the whole container
// of size bytes once all of it lies in memory, as count pieces that follow each other in the container (one
// piece when the container is one run of bytes), on another thread while Writes may still run. After a
// refused Write no other is asked for (the container is made all the same, and Placed still called); Placed
// is not called when the container cannot be made.
class ICompressedSink
{
public:
    virtual ~ICompressedSink() = default;
    virtual bool Write(const uint8_t* bytes, uint32_t count) = 0;
    virtual void Placed(const SByteSpan* pieces, uint32_t count, uint32_t size) = 0;
};
// The container of the spans' bytes one after another, made without joining them: its blocks are of the
// container's size, except that in a stream of more than one block a block holding 16 KB or more ends where a
// span ends (a shorter one reaches into the next span and is gathered on its own), so one span, or a stream of
// one block, gives the bytes CompressStream makes of the same bytes, and a saved game's maps are compressed
// where they lie. A new memory stream positioned at 0; empty on failure or when the spans hold more than a stream does. A sink, when
// given, takes the container's bytes as they become final.
std::shared_ptr<IStream> CompressSpans(const SByteSpan* spans, uint32_t count, const char* name,
                                       ICompressedSink* sink = nullptr);
// The same container into a memory stream the caller keeps from one container to the next: its bytes are
// replaced, the memory it already holds is used again (a container as large as the last touches no fresh
// pages), and it is left positioned at 0. False on failure, with the destination's bytes unspecified; false
// too when the destination is not a memory stream.
bool CompressSpansInto(const SByteSpan* spans, uint32_t count, IStream& destination,
                       ICompressedSink* sink = nullptr);
// The same container handed to the sink alone: its blocks stay where they were compressed, in room the caller
// keeps in a memory stream (whose bytes are then unspecified), and go to the sink as pieces without being
// closed up into one run first. False on failure (the sink's Placed then not called); false too when the
// room is not a memory stream.
bool CompressSpansToSink(const SByteSpan* spans, uint32_t count, IStream& room, ICompressedSink& sink);
// A container whose blocks do not decompress to exactly the sizes they state, or do not add up to the stated
// total, fails; the destination may then hold part of the data.
bool DecompressStreamTo(IStream* source, IStream* destination);

// One raw LZ4 block with the high-compression compressor; the compressed size, or -1 (nothing done) for a
// length of 0xFFFFFFF or more or a destination too small.
int32_t Lz4CompressBlockHC(const void* source, void* destination, uint32_t length,
                           uint32_t destinationCapacity);
// Decompresses one raw block of sourceSize bytes, which must give exactly uncompressedLength bytes. Returns
// the compressed bytes consumed (sourceSize), or a negative value for corrupt input; never writes beyond
// uncompressedLength bytes of the destination.
int32_t Lz4DecompressBlock(const void* source, uint32_t sourceSize, void* destination,
                           uint32_t uncompressedLength);
} // namespace Tovra
