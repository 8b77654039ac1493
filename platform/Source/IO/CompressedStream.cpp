#include "platform/Source/IO/CompressedStream.h"

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/ParallelParts.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Tovra
{
namespace
{
constexpr uint32_t kLengthLimit = 0xFFFFFFF;
constexpr uint32_t kContainerHeaderSize = 12;
// LZ4 cannot expand a block by more than this factor, so a stated total beyond it cannot be real; checking
// it keeps a damaged header from making us allocate gigabytes before the first block is read.
constexpr uint64_t kMaxExpansion = 255;
// The least a block holds before it may end where one of the spans it is made of ends.
constexpr uint32_t kMinCutBlock = 16 * 1024;

constexpr uint32_t CompressedBlockCapacity(uint32_t blockSize)
{
    return blockSize + blockSize / 255 + 16;
}

bool WriteUInt32(IStream& stream, uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return stream.Write(bytes, 4) == 4;
}

uint32_t ContainerLoadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void ContainerStoreUInt32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

bool ReadUInt32(IStream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4)
        return false;
    value = ContainerLoadUInt32(bytes);
    return true;
}

// The stated total against what LZ4 could make of the bytes after the header; checked before any memory is
// set aside for it.
bool IsPlausibleContainerTotal(uint32_t total, uint32_t bytesAfterHeader)
{
    return static_cast<uint64_t>(total) <= static_cast<uint64_t>(bytesAfterHeader) * kMaxExpansion;
}

uint32_t BytesAfter(IStream& stream, uint32_t position)
{
    const uint32_t size = stream.GetSize();
    return size > position ? size - position : 0;
}

int32_t CompressBlockFast(const uint8_t* source, uint8_t* destination, uint32_t length, uint32_t capacity)
{
    if (length >= kLengthLimit)
        return -1;
    return LZ4_compress_default(reinterpret_cast<const char*>(source), reinterpret_cast<char*>(destination),
                                static_cast<int>(length), static_cast<int>(capacity));
}

// The runs of bytes a stream is made of, found by position.
class CSpanSource
{
public:
    CSpanSource(const SByteSpan* spans, uint32_t count)
    {
        m_Spans.reserve(count);
        m_Starts.reserve(count + 1);
        m_Starts.push_back(0);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (spans[i].m_Size == 0)
                continue;
            m_Spans.push_back(spans[i]);
            m_Starts.push_back(m_Starts.back() + spans[i].m_Size);
        }
        // Blocks of the container's size, and a block ends where a span does once it holds kMinCutBlock
        // bytes: the reader takes blocks of any length up to the size, and a block that reached into the
        // next span was gathered into a buffer of its own first (a saved game's maps, each a span of about
        // half a block, had every block gathered). Shorter runs of small spans are gathered as before, and
        // so is a stream of one block at most: one block is compressed on the calling thread, without the
        // helpers several would wake.
        const uint64_t total = GetTotal();
        if (total > 0 && total <= kCompressedStreamBlockSize)
        {
            m_Blocks.push_back({0, static_cast<uint32_t>(total)});
            return;
        }
        uint64_t begun = 0;
        for (size_t span = 1; span < m_Starts.size() && total <= UINT32_MAX; ++span)
        {
            const uint64_t end = m_Starts[span];
            for (; end - begun >= kCompressedStreamBlockSize; begun += kCompressedStreamBlockSize)
                m_Blocks.push_back({static_cast<uint32_t>(begun), kCompressedStreamBlockSize});
            if (end - begun >= kMinCutBlock || span + 1 == m_Starts.size())
            {
                if (end > begun)
                    m_Blocks.push_back({static_cast<uint32_t>(begun), static_cast<uint32_t>(end - begun)});
                begun = end;
            }
        }
    }

    uint64_t GetTotal() const { return m_Starts.back(); }

    // The container's blocks of these bytes, in order: where each begins and its length.
    struct SBlock
    {
        uint32_t m_At;
        uint32_t m_Length;
    };
    const std::vector<SBlock>& GetBlocks() const { return m_Blocks; }

    // The length bytes from at on (all within the total): where they lie when one span holds them all,
    // otherwise copied together into the calling thread's own buffer, which stays valid until its next call.
    const uint8_t* Bytes(uint32_t at, uint32_t length) const
    {
        size_t span =
            static_cast<size_t>(std::upper_bound(m_Starts.begin(), m_Starts.end(), at) - m_Starts.begin()) -
            1;
        uint32_t offset = at - static_cast<uint32_t>(m_Starts[span]);
        if (length <= m_Spans[span].m_Size - offset)
            return m_Spans[span].m_Bytes + offset;
        uint8_t* gathered = GatherBuffer();
        for (uint32_t done = 0; done < length; ++span, offset = 0)
        {
            const uint32_t count = std::min(length - done, m_Spans[span].m_Size - offset);
            std::memcpy(gathered + done, m_Spans[span].m_Bytes + offset, count);
            done += count;
        }
        return gathered;
    }

private:
    // One block's room for each thread that ever gathers one, kept for the thread's life: gathering then
    // allocates nothing per block.
    static uint8_t* GatherBuffer()
    {
        thread_local const std::unique_ptr<uint8_t[]> buffer =
            std::make_unique_for_overwrite<uint8_t[]>(kCompressedStreamBlockSize);
        return buffer.get();
    }

    std::vector<SByteSpan> m_Spans;
    std::vector<uint64_t> m_Starts;
    std::vector<SBlock> m_Blocks;
};

// Every block of the source, compressed on several threads into a slot of the worst-case size each behind
// the destination's end, and closed up in block order while the others still compress: the same bytes as one
// block after another. Each block lands at or before its own slot, so the close-up moves them one at a time
// in order, never one before the block ahead of it has left (whose slot it may cover): one thread at a time
// moves what has become ready, and a thread that finishes a block while another moves leaves it to that one.
// A sink gets what has been moved, in order, from one thread at a time; one part more waits for the last
// move and hands the sink the whole container while the last blocks may still be being passed on. Without
// the close-up (a container that goes to the sink alone) the blocks stay in their slots and the sink gets
// them one by one, in order, as they become ready, and the whole as the header and the blocks in their slots.
bool CompressBlocksInParts(const CSpanSource& source, MemoryStream& destination, ICompressedSink* sink,
                           bool closeUp)
{
    const std::vector<CSpanSource::SBlock>& table = source.GetBlocks();
    const auto blocks = static_cast<uint32_t>(table.size());
    // Each block's slot has room for its worst case, behind its sizes.
    std::vector<uint64_t> slots(blocks + 1, 0);
    for (uint32_t block = 0; block < blocks; ++block)
        slots[block + 1] = slots[block] + 8 + LZ4_compressBound(static_cast<int>(table[block].m_Length));
    const uint32_t start = destination.GetSize();
    const uint64_t room = slots[blocks];
    uint32_t capacity = 0;
    uint8_t* bytes = room <= UINT32_MAX - start
                         ? destination.ReserveAppend(static_cast<uint32_t>(room), capacity)
                         : nullptr;
    if (bytes == nullptr)
        return false;
    bool sinkTakes = sink == nullptr || sink->Write(bytes, start);
    // A block's size stays 0 until it is compressed, and for good when it cannot be: the close-up stops
    // there.
    std::vector<uint32_t> sizes(blocks, 0);
    std::mutex closing;
    std::condition_variable settled;
    bool moving = false;
    bool writing = false;
    uint32_t placed = 0;
    uint32_t moved = 0;
    uint32_t finished = 0;
    uint32_t end = start;
    // The end of the bytes in their final place, and of those the sink has taken (the header first).
    uint32_t movedEnd = start;
    uint32_t written = start;
    // Without the close-up: the blocks the sink has taken.
    uint32_t writtenBlocks = 0;
    // The blocks a thread has begun; the sink's writes wait until every block has.
    std::atomic<uint32_t> started{0};
    const bool deferWrites = GetParallelThreadCount() > 1;
    const auto part = [&](uint32_t block)
    {
        if (block >= blocks)
        {
            // Claimed after every block: it waits only for parts already running.
            std::unique_lock<std::mutex> lock(closing);
            settled.wait(lock, [&] { return moved == blocks || (finished == blocks && !moving); });
            const bool whole = moved == blocks;
            const uint32_t size = end;
            lock.unlock();
            if (!whole)
                return;
            if (closeUp)
            {
                const SByteSpan piece{bytes, size};
                sink->Placed(&piece, 1, size);
                return;
            }
            std::vector<SByteSpan> pieces;
            pieces.reserve(blocks + 1);
            pieces.push_back({bytes, start});
            for (uint32_t next = 0; next < blocks; ++next)
                pieces.push_back({bytes + start + slots[next], sizes[next]});
            sink->Placed(pieces.data(), static_cast<uint32_t>(pieces.size()), size);
            return;
        }
        started.fetch_add(1, std::memory_order_relaxed);
        const uint32_t length = table[block].m_Length;
        uint8_t* slot = bytes + start + slots[block];
        const int32_t compressed = CompressBlockFast(source.Bytes(table[block].m_At, length), slot + 8, length,
                                                     static_cast<uint32_t>(slots[block + 1] - slots[block] - 8));
        if (compressed > 0)
        {
            ContainerStoreUInt32(slot, static_cast<uint32_t>(compressed));
            ContainerStoreUInt32(slot + 4, length);
        }
        std::unique_lock<std::mutex> lock(closing);
        sizes[block] = compressed > 0 ? 8 + static_cast<uint32_t>(compressed) : 0;
        ++finished;
        if (!moving)
        {
            moving = true;
            while (placed < blocks && sizes[placed] != 0)
            {
                const uint32_t first = placed;
                const uint32_t to = end;
                while (placed < blocks && sizes[placed] != 0)
                    end += sizes[placed++];
                const uint32_t last = placed;
                const uint32_t lastEnd = end;
                lock.unlock();
                for (uint32_t next = first, into = to; closeUp && next < last; into += sizes[next++])
                {
                    const uint8_t* from = bytes + start + slots[next];
                    if (bytes + into != from)
                        std::memmove(bytes + into, from, sizes[next]);
                }
                lock.lock();
                moved = last;
                movedEnd = lastEnd;
            }
            moving = false;
            if (sink != nullptr && (moved == blocks || finished == blocks))
                settled.notify_all();
        }
        // While blocks wait for a thread, the threads compress: the sink's hash cannot start before the
        // last block's size is known, and the writes run beside it instead. A thread on its own writes as
        // it goes, so that the disk starts early.
        if (sink == nullptr || writing || (deferWrites && started.load(std::memory_order_relaxed) < blocks))
            return;
        // The sink's writes are slow next to the moves: one thread at a time passes on what has
        // been moved, while others keep moving what becomes ready.
        writing = true;
        while (closeUp && written < movedEnd)
        {
            const uint32_t from = written;
            const uint32_t to = movedEnd;
            lock.unlock();
            sinkTakes = sinkTakes && sink->Write(bytes + from, to - from);
            lock.lock();
            written = to;
        }
        while (!closeUp && writtenBlocks < moved)
        {
            const uint32_t from = writtenBlocks;
            const uint32_t to = moved;
            lock.unlock();
            for (uint32_t next = from; next < to; ++next)
                sinkTakes = sinkTakes && sink->Write(bytes + start + slots[next], sizes[next]);
            lock.lock();
            writtenBlocks = to;
        }
        writing = false;
    };
    // One block has nothing to run beside it: the block, then the sink's whole, on this thread, without
    // waking a helper for either.
    if (blocks == 1)
    {
        part(0);
        if (sink != nullptr)
            part(blocks);
    }
    else
    {
        RunInParts(sink != nullptr ? blocks + 1 : blocks, part);
    }
    // A sink that refused bytes knows it: the container itself is whole.
    return placed == blocks && (!closeUp || destination.CommitAppend(end));
}

// Room for the worst case of the container of total bytes (a small source has one small block): the
// stream then never grows while the blocks are written.
uint32_t ContainerBound(uint32_t total)
{
    const uint32_t lastBlock = total % kCompressedStreamBlockSize;
    const uint64_t bound = kContainerHeaderSize +
                           static_cast<uint64_t>(total / kCompressedStreamBlockSize) *
                               (8 + CompressedBlockCapacity(kCompressedStreamBlockSize)) +
                           (lastBlock > 0 ? 8 + CompressedBlockCapacity(lastBlock) : 0);
    return static_cast<uint32_t>(std::min<uint64_t>(bound, UINT32_MAX));
}

bool WriteContainerHeader(IStream& destination, uint32_t total)
{
    return WriteUInt32(destination, kCompressedStreamMagic) &&
           WriteUInt32(destination, kCompressedStreamBlockSize) && WriteUInt32(destination, total);
}
} // namespace

std::shared_ptr<IStream> CompressStream(IStream* source, const char* name)
{
    if (!source)
        return {};
    const std::string defaultName = StringFormatNew("Compressed %s", source->GetName());
    std::shared_ptr<IStream> destination = MemoryStream::CreateWithCapacity(
        ContainerBound(source->GetSize()), true, name ? name : defaultName.c_str());
    if (!destination || !CompressStreamTo(source, destination.get()))
        return {};
    return destination;
}

std::shared_ptr<IStream> CompressSpans(const SByteSpan* spans, uint32_t count, const char* name,
                                       ICompressedSink* sink)
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += spans[i].m_Size;
    std::shared_ptr<IStream> destination = MemoryStream::CreateWithCapacity(
        ContainerBound(static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX))), true, name);
    if (!destination || !CompressSpansInto(spans, count, *destination, sink))
        return {};
    return destination;
}

bool CompressSpansInto(const SByteSpan* spans, uint32_t count, IStream& destination, ICompressedSink* sink)
{
    const CSpanSource source(spans, count);
    if (source.GetTotal() > UINT32_MAX - kContainerHeaderSize)
        return false;
    const auto total = static_cast<uint32_t>(source.GetTotal());
    auto* memory = dynamic_cast<MemoryStream*>(&destination);
    if (memory == nullptr || !memory->SetSize(0) || !WriteContainerHeader(*memory, total))
        return false;
    if (total > 0 ? !CompressBlocksInParts(source, *memory, sink, true)
                  : sink != nullptr && !sink->Write(memory->GetData(), memory->GetSize()))
        return false;
    if (total == 0 && sink != nullptr)
    {
        const SByteSpan piece{memory->GetData(), memory->GetSize()};
        sink->Placed(&piece, 1, piece.m_Size);
    }
    return memory->Seek(0, SEEK_ORIGIN_BEGIN);
}

bool CompressSpansToSink(const SByteSpan* spans, uint32_t count, IStream& room, ICompressedSink& sink)
{
    const CSpanSource source(spans, count);
    if (source.GetTotal() > UINT32_MAX - kContainerHeaderSize)
        return false;
    const auto total = static_cast<uint32_t>(source.GetTotal());
    auto* memory = dynamic_cast<MemoryStream*>(&room);
    if (memory == nullptr || !memory->SetSize(0) || !WriteContainerHeader(*memory, total))
        return false;
    if (total > 0)
        return CompressBlocksInParts(source, *memory, &sink, false);
    const SByteSpan piece{memory->GetData(), memory->GetSize()};
    if (!sink.Write(piece.m_Bytes, piece.m_Size))
        return false;
    sink.Placed(&piece, 1, piece.m_Size);
    return true;
}

std::shared_ptr<IStream> DecompressStream(IStream* source, const char* name)
{
    if (!source)
        return {};
    const std::string defaultName = StringFormatNew("Decompressed %s", source->GetName());
    const char* streamName = name ? name : defaultName.c_str();
    // A container states its total: the blocks then go straight into memory nobody had to clear first. The
    // stream is dropped unless every byte of it was produced.
    uint8_t header[kContainerHeaderSize];
    const uint32_t start = source->Tell();
    const bool container = source->CanRead() && source->GetSize() >= start + kContainerHeaderSize &&
                           source->Read(header, kContainerHeaderSize) == kContainerHeaderSize &&
                           ContainerLoadUInt32(header) == kCompressedStreamMagic;
    if (!source->Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN))
        return {};
    std::shared_ptr<IStream> destination;
    if (container && ContainerLoadUInt32(header + 8) > 0 &&
        IsPlausibleContainerTotal(ContainerLoadUInt32(header + 8),
                                  BytesAfter(*source, start + kContainerHeaderSize)))
        destination = MemoryStream::CreateUninitialized(ContainerLoadUInt32(header + 8), streamName);
    else
        destination = MemoryStream::Create(streamName);
    if (!destination || !DecompressStreamTo(source, destination.get()))
        return {};
    return destination;
}

bool CompressStreamTo(IStream* source, IStream* destination)
{
    // A memory stream at its end reports that it cannot be read, yet an empty source compresses fine.
    if (!source || !destination || (!source->IsEof() && !source->CanRead()) || !destination->CanWrite())
        return false;

    const uint32_t total = source->GetSize();
    if (!WriteContainerHeader(*destination, total))
        return false;
    if (total == 0)
        return destination->Seek(0, SEEK_ORIGIN_BEGIN);

    // Bytes in memory that make several blocks, going to memory: the blocks are compressed side by side.
    auto* memory = dynamic_cast<MemoryStream*>(destination);
    if (memory != nullptr && source->GetData() != nullptr && source->Tell() == 0 &&
        total > kCompressedStreamBlockSize)
    {
        const SByteSpan whole{source->GetData(), total};
        if (!CompressBlocksInParts(CSpanSource(&whole, 1), *memory, nullptr, true) ||
            !source->Seek(static_cast<int32_t>(total), SEEK_ORIGIN_BEGIN))
            return false;
    }
    else if (!source->IsEof())
    {
        // Bytes already in memory are compressed where they lie; others are read a block at a time.
        // Buffers of the largest block there is, not cleared: every byte used is written first.
        const uint8_t* sourceBytes = source->GetData();
        const uint32_t largestBlock = std::min(total, kCompressedStreamBlockSize);
        const uint32_t outputSize = static_cast<uint32_t>(LZ4_compressBound(static_cast<int>(largestBlock)));
        const std::unique_ptr<uint8_t[]> input =
            sourceBytes ? nullptr : std::make_unique_for_overwrite<uint8_t[]>(largestBlock);
        // A memory destination takes each block where it belongs, compressed straight behind its sizes;
        // others get it through a buffer.
        std::unique_ptr<uint8_t[]> output;
        while (!source->IsEof())
        {
            const uint32_t position = source->Tell();
            if (position >= total)
                break;
            const uint32_t chunk = std::min(total - position, kCompressedStreamBlockSize);
            const uint8_t* block = sourceBytes ? sourceBytes + position : input.get();
            if (sourceBytes ? !source->Seek(static_cast<int32_t>(chunk), SEEK_ORIGIN_CURRENT)
                            : source->Read(input.get(), chunk) != chunk)
                return false;
            uint32_t room = 0;
            const uint32_t at = memory != nullptr ? destination->GetSize() : 0;
            if (uint8_t* bytes = memory != nullptr ? memory->ReserveAppend(8 + outputSize, room) : nullptr)
            {
                const int32_t compressed = CompressBlockFast(block, bytes + at + 8, chunk, outputSize);
                if (compressed <= 0)
                    return false;
                ContainerStoreUInt32(bytes + at, static_cast<uint32_t>(compressed));
                ContainerStoreUInt32(bytes + at + 4, chunk);
                if (!memory->CommitAppend(at + 8 + static_cast<uint32_t>(compressed)))
                    return false;
                continue;
            }
            if (!output)
                output = std::make_unique_for_overwrite<uint8_t[]>(outputSize);
            const int32_t compressed = CompressBlockFast(block, output.get(), chunk, outputSize);
            if (compressed <= 0)
                return false;
            uint8_t sizes[8];
            ContainerStoreUInt32(sizes, static_cast<uint32_t>(compressed));
            ContainerStoreUInt32(sizes + 4, chunk);
            if (destination->Write(sizes, 8) != 8 ||
                destination->Write(output.get(), static_cast<uint32_t>(compressed)) !=
                    static_cast<uint32_t>(compressed))
                return false;
        }
    }
    destination->SetSize(destination->Tell());
    return destination->Seek(0, SEEK_ORIGIN_BEGIN);
}

bool DecompressStreamTo(IStream* source, IStream* destination)
{
    if (!source || !destination || !source->CanRead() || !destination->CanWrite())
        return false;

    uint32_t magic = 0;
    if (!ReadUInt32(*source, magic) || magic != kCompressedStreamMagic)
    {
        // Not a container: hand the bytes through unchanged, so loaders accept both forms.
        if (!source->Seek(-4, SEEK_ORIGIN_CURRENT))
            return false;
        if (!source->CopyTo(*destination))
            return false;
        return destination->Seek(0, SEEK_ORIGIN_BEGIN);
    }

    uint32_t blockSize = 0;
    uint32_t total = 0;
    if (!ReadUInt32(*source, blockSize) || !ReadUInt32(*source, total))
        return false;
    if (total == 0)
        return true;
    if (blockSize == 0 || blockSize > kCompressedStreamBlockSize)
        return false;
    if (!IsPlausibleContainerTotal(total, BytesAfter(*source, source->Tell())))
        return false;

    // A destination that already has the size (made for this container) is not resized, so its bytes are
    // not cleared only to be overwritten. A memory stream of another size is emptied and takes the blocks
    // in room reserved behind its end, likewise not cleared; it has the total size only once every block
    // is in, so a damaged container never leaves it holding bytes no block produced.
    auto* memory = destination->GetSize() != total ? dynamic_cast<MemoryStream*>(destination) : nullptr;
    uint8_t* reserved = nullptr;
    if (memory != nullptr && memory->SetSize(0))
    {
        uint32_t room = 0;
        reserved = memory->ReserveAppend(total, room);
        if (reserved == nullptr)
            return false;
    }
    else if ((destination->GetSize() != total && !destination->SetSize(total)) ||
             !destination->Seek(0, SEEK_ORIGIN_BEGIN))
        return false;

    const uint32_t capacity = CompressedBlockCapacity(blockSize);
    // Compressed bytes already in memory are decompressed where they lie; others are read a block at a time.
    const uint8_t* sourceBytes = source->GetData();
    const uint32_t sourceSize = source->GetSize();
    // Read into a buffer no larger than what the source still holds (a small file's one block fits in a
    // few bytes, not the capacity of the largest block), and not cleared: every byte used is read first.
    const uint32_t readRoom = sourceBytes ? 0 : std::min(capacity, BytesAfter(*source, source->Tell()));
    const std::unique_ptr<uint8_t[]> compressed = std::make_unique_for_overwrite<uint8_t[]>(readRoom);
    uint8_t* direct = reserved != nullptr ? reserved : destination->GetData();
    std::vector<uint8_t> staging;
    if (!direct)
        staging.resize(blockSize);

    uint32_t produced = 0;
    while (!source->IsEof())
    {
        uint32_t compressedSize = 0;
        uint32_t blockLength = 0;
        if (!ReadUInt32(*source, compressedSize) || !ReadUInt32(*source, blockLength))
            return false;
        if (compressedSize == 0 || compressedSize > capacity || blockLength == 0 || blockLength > blockSize ||
            blockLength > total - produced)
            return false;
        const uint8_t* block = compressed.get();
        if (sourceBytes)
        {
            const uint32_t position = source->Tell();
            if (position > sourceSize || compressedSize > sourceSize - position ||
                !source->Seek(static_cast<int32_t>(compressedSize), SEEK_ORIGIN_CURRENT))
                return false;
            block = sourceBytes + position;
        }
        else if (compressedSize > readRoom || source->Read(compressed.get(), compressedSize) != compressedSize)
            return false;

        uint8_t* target = direct ? direct + produced : staging.data();
        if (Lz4DecompressBlock(block, compressedSize, target, blockLength) !=
            static_cast<int32_t>(compressedSize))
            return false;
        if (!direct && destination->Write(staging.data(), blockLength) != blockLength)
            return false;
        produced += blockLength;
    }
    // Blocks that stop short of the stated total would leave bytes where data belongs.
    if (produced != total || (reserved != nullptr && !memory->CommitAppend(total)))
        return false;
    return destination->Seek(0, SEEK_ORIGIN_BEGIN);
}

int32_t Lz4CompressBlockHC(const void* source, void* destination, uint32_t length,
                           uint32_t destinationCapacity)
{
    if (length >= kLengthLimit)
        return -1;
    std::vector<char> state(LZ4_sizeofStateHC());
    const int result = LZ4_compress_HC_extStateHC(
        state.data(), static_cast<const char*>(source), static_cast<char*>(destination),
        static_cast<int>(length), static_cast<int>(destinationCapacity), LZ4HC_CLEVEL_DEFAULT);
    return result > 0 ? result : -1;
}

int32_t Lz4DecompressBlock(const void* source, uint32_t sourceSize, void* destination,
                           uint32_t uncompressedLength)
{
    if (uncompressedLength >= kLengthLimit || sourceSize >= kLengthLimit)
        return -1;
    const int result =
        LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                            static_cast<int>(sourceSize), static_cast<int>(uncompressedLength));
    if (result < 0 || static_cast<uint32_t>(result) != uncompressedLength)
        return -1;
    return static_cast<int32_t>(sourceSize);
}
} // namespace Tovra
