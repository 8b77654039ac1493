#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "platform/Source/Threads/Thread.h"
#include "tests/support/HiddenDataStream.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace Tovra
{
namespace
{
std::vector<uint8_t> Bytes(IStream& stream)
{
    std::vector<uint8_t> bytes(stream.GetSize());
    stream.Seek(0, 0);
    if (!bytes.empty())
        stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, 0);
    return bytes;
}

std::shared_ptr<IStream> StreamOf(const std::vector<uint8_t>& bytes)
{
    return MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true,
                                        "source");
}

// Compressible but not trivial: a repeating pattern with a slowly changing byte.
std::vector<uint8_t> SampleData(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>((i % 251) ^ (i / 4096));
    return data;
}

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

TEST(CompressedStream, EmptyInputGivesTheTwelveHeaderBytes)
{
    auto source = MemoryStream::Create("empty");
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    const std::vector<uint8_t> expected = {0x55, 0x5E, 0xAA, 0xC0, 0x00, 0x00,
                                           0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(*compressed), expected);
    EXPECT_EQ(compressed->Tell(), 0u);

    auto restored = DecompressStream(compressed.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetSize(), 0u);
}

TEST(CompressedStream, SplitsSixHundredThousandBytesIntoTheBlockSizes)
{
    const std::vector<uint8_t> data = SampleData(600000);
    auto source = StreamOf(data);
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    const std::vector<uint8_t> bytes = Bytes(*compressed);
    EXPECT_EQ(ReadU32(bytes, 0), 0xC0AA5E55u);
    EXPECT_EQ(ReadU32(bytes, 4), 0x40000u);
    EXPECT_EQ(ReadU32(bytes, 8), 600000u);

    std::vector<uint32_t> blockSizes;
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint32_t c = ReadU32(bytes, at);
        blockSizes.push_back(ReadU32(bytes, at + 4));
        at += 8 + c;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(blockSizes, (std::vector<uint32_t>{262144, 262144, 75712}));
    EXPECT_EQ(std::string(compressed->GetName()), "Compressed source");

    auto restored = DecompressStream(compressed.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(Bytes(*restored), data);
}

TEST(CompressedStream, ContainerOfAnEarlierBuildReadsAndIsWrittenAlike)
{
    // Three blocks, the last one short.
    const std::vector<uint8_t> data = SampleData(600000);
    auto source = StreamOf(data);
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    const std::vector<uint8_t> fresh = Bytes(*compressed);
    const std::string committed =
        Tovra::Test::CommittedFixture("filesystem/container_before.bin",
                                      std::string(reinterpret_cast<const char*>(fresh.data()), fresh.size()));
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(std::vector<uint8_t>(committed.begin(), committed.end()), fresh);

    auto earlier = MemoryStream::CreateFromData(committed.data(), static_cast<uint32_t>(committed.size()));
    auto restored = DecompressStream(earlier.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(Bytes(*restored), data);
}

// Blocks compressed side by side are closed up into the bytes one thread writes block after block, and into
// the bytes a destination that is not in memory receives (which always takes them one at a time): sizes
// around the block boundaries, and noise, whose blocks come out larger than they went in.
TEST(CompressedStream, BlocksCompressedOnSeveralThreadsGiveTheBytesOfOneThread)
{
    std::mt19937 random(27);
    std::vector<uint8_t> noise(5 * kCompressedStreamBlockSize + 7);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    const struct
    {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"one byte over a block", SampleData(kCompressedStreamBlockSize + 1)},
        {"exactly two blocks", SampleData(2 * kCompressedStreamBlockSize)},
        {"eleven blocks and a piece", SampleData(11 * kCompressedStreamBlockSize + 4321)},
        {"noise", noise},
    };
    for (const auto& test : cases)
    {
        std::vector<uint8_t> byThreads[2];
        for (uint32_t limit : {1u, 4u})
        {
            SetParallelThreadLimit(limit);
            auto source = StreamOf(test.data);
            auto compressed = CompressStream(source.get());
            ASSERT_TRUE(compressed) << test.what << ", " << limit << " threads";
            EXPECT_EQ(source->Tell(), source->GetSize()) << test.what;
            byThreads[limit == 1 ? 0 : 1] = Bytes(*compressed);
        }
        SetParallelThreadLimit(0);
        EXPECT_EQ(byThreads[0], byThreads[1]) << test.what;

        auto source = StreamOf(test.data);
        Tovra::Test::CHiddenDataStream oneAtATime;
        ASSERT_TRUE(CompressStreamTo(source.get(), &oneAtATime)) << test.what;
        EXPECT_EQ(Bytes(oneAtATime.Inner()), byThreads[1]) << test.what;

        auto packed = StreamOf(byThreads[1]);
        auto restored = DecompressStream(packed.get());
        ASSERT_TRUE(restored) << test.what;
        EXPECT_EQ(Bytes(*restored), test.data) << test.what;
    }
}

// The lengths of a container's blocks, in order; empty when its bytes are not blocks that add up to its total.
std::vector<uint32_t> BlockLengths(const std::vector<uint8_t>& container)
{
    const auto word = [&](size_t at)
    {
        uint32_t value = 0;
        std::memcpy(&value, container.data() + at, 4);
        return value;
    };
    std::vector<uint32_t> lengths;
    if (container.size() < 12)
        return {};
    uint64_t total = 0;
    size_t at = 12;
    while (at + 8 <= container.size())
    {
        lengths.push_back(word(at + 4));
        total += word(at + 4);
        at += 8 + word(at);
    }
    return at == container.size() && total == word(8) ? lengths : std::vector<uint32_t>{};
}

// A stream held in pieces (the maps of a saved game, each in a stream of its own) is compressed where its
// pieces lie. The reader takes blocks of any length up to the block size, so a block may end where a piece
// ends, and one that holds 16 KB or more does: a saved game's maps, about half a block each, were otherwise
// every one gathered into a block of its own buffer first. Shorter pieces are gathered into one block, and so
// is a stream of one block at most; pieces whose ends fall on the blocks' own ends give the bytes of the
// joined stream. Whatever the cuts, the container reads back as the joined bytes, the same on one thread and
// on four.
TEST(CompressedStream, StreamInSpansIsCutWherePiecesEndAndReadsBackAsTheJoinedStream)
{
    const auto compressSpans = [](const std::vector<uint8_t>& data, const std::vector<uint32_t>& cuts)
    {
        std::vector<SByteSpan> spans;
        uint32_t at = 0;
        for (uint32_t cut : cuts)
        {
            spans.push_back({data.data() + at, cut - at});
            at = cut;
        }
        spans.push_back({data.data() + at, static_cast<uint32_t>(data.size()) - at});
        return CompressSpans(spans.data(), static_cast<uint32_t>(spans.size()), "spans");
    };
    const auto joined = [](const std::vector<uint8_t>& data)
    {
        auto source = StreamOf(data);
        return Bytes(*CompressStream(source.get()));
    };

    // One block, cut in two at every place: its pieces are short, so it is the joined stream's block.
    const std::vector<uint8_t> small = SampleData(3000);
    const std::vector<uint8_t> smallJoined = joined(small);
    for (uint32_t cut = 0; cut <= small.size(); ++cut)
    {
        auto compressed = compressSpans(small, {cut});
        ASSERT_TRUE(compressed) << "cut at " << cut;
        ASSERT_EQ(Bytes(*compressed), smallJoined) << "cut at " << cut;
    }

    constexpr uint32_t kBlock = kCompressedStreamBlockSize;
    std::vector<uint8_t> noise(kBlock + 999);
    std::mt19937 random(9);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    const std::vector<uint8_t> large = SampleData(2 * kBlock + 4321);
    const auto size = static_cast<uint32_t>(large.size());
    std::vector<uint32_t> everyThousand;
    for (uint32_t cut = 1000; cut < size; cut += 1000)
        everyThousand.push_back(cut);
    // As a saved game's stream lies: a few bytes of its own, five maps, the dictionary.
    const std::vector<uint8_t> save = SampleData(20 + 5 * 100000 + 3000);
    std::vector<uint32_t> maps;
    for (uint32_t cut = 20; cut < save.size(); cut += 100000)
        maps.push_back(cut);
    const std::vector<uint32_t> joinedBlocks = {kBlock, kBlock, 4321};
    // Long pieces within one block: a block of one is compressed on the thread that asks, so it is not cut.
    const std::vector<uint8_t> oneBlock = SampleData(kBlock - 100);
    const struct
    {
        const char* what;
        const std::vector<uint8_t>& data;
        std::vector<uint32_t> cuts;
        std::vector<uint32_t> blocks;
    } cases[] = {
        {"cut one byte into the first block", large, {1}, joinedBlocks},
        {"cut one byte before a block ends", large, {kBlock - 1}, {kBlock - 1, kBlock, 4322}},
        {"cut where a block ends", large, {kBlock}, joinedBlocks},
        {"cut one byte after a block begins", large, {kBlock + 1}, {kBlock, kBlock, 4321}},
        {"cuts around the second boundary",
         large,
         {2 * kBlock - 1, 2 * kBlock, 2 * kBlock + 1},
         {kBlock, kBlock - 1, 4322}},
        {"a short piece after a long one",
         large,
         {kBlock + 20000, kBlock + 20010},
         {kBlock, 20000, kBlock - 20000 + 4321}},
        {"cut before the last byte", large, {size - 1}, joinedBlocks},
        {"empty spans between the cuts", large, {0, 0, 5, 5, kBlock, kBlock, size}, joinedBlocks},
        {"a span every thousand bytes", large, everyThousand, {}},
        {"a saved game's maps", save, maps, {100020, 100000, 100000, 100000, 100000, 3000}},
        {"long pieces within one block", oneBlock, {100000, 200000}, {kBlock - 100}},
        {"noise cut in the middle of its first block", noise, {kBlock / 2}, {kBlock / 2, kBlock / 2 + 999}},
        {"noise cut across its boundary", noise, {kBlock - 3, kBlock + 3}, {kBlock - 3, 1002}},
    };
    for (const auto& test : cases)
    {
        const std::vector<uint8_t> expected = joined(test.data);
        std::vector<uint8_t> first;
        for (uint32_t limit : {1u, 4u})
        {
            SetParallelThreadLimit(limit);
            auto compressed = compressSpans(test.data, test.cuts);
            ASSERT_TRUE(compressed) << test.what << ", " << limit << " threads";
            EXPECT_EQ(compressed->Tell(), 0u) << test.what;
            const std::vector<uint8_t> bytes = Bytes(*compressed);
            if (first.empty())
                first = bytes;
            EXPECT_EQ(bytes, first) << test.what << ", " << limit << " threads";
            const std::vector<uint32_t> lengths = BlockLengths(bytes);
            ASSERT_FALSE(lengths.empty()) << test.what;
            for (const uint32_t length : lengths)
                EXPECT_LE(length, kBlock) << test.what;
            if (!test.blocks.empty())
                EXPECT_EQ(lengths, test.blocks) << test.what;
            // Blocks that end where the joined stream's do are its blocks.
            if (lengths == BlockLengths(expected))
                EXPECT_EQ(bytes, expected) << test.what;
            auto restored = DecompressStream(compressed.get());
            ASSERT_TRUE(restored) << test.what;
            EXPECT_EQ(Bytes(*restored), test.data) << test.what << ", " << limit << " threads";
        }
        SetParallelThreadLimit(0);
    }
    // Pieces of a thousand bytes are gathered into blocks that end at the first piece's end past 16 KB.
    {
        auto compressed = compressSpans(large, everyThousand);
        ASSERT_TRUE(compressed);
        const std::vector<uint32_t> lengths = BlockLengths(Bytes(*compressed));
        ASSERT_GT(lengths.size(), 2u);
        for (size_t i = 0; i + 1 < lengths.size(); ++i)
            EXPECT_EQ(lengths[i], 17000u) << i;
    }

    // Nothing at all, in no span or in empty ones, is the container of an empty stream.
    const std::vector<uint8_t> emptyJoined = joined({});
    EXPECT_EQ(Bytes(*CompressSpans(nullptr, 0, "none")), emptyJoined);
    const SByteSpan empties[] = {{small.data(), 0}, {nullptr, 0}};
    EXPECT_EQ(Bytes(*CompressSpans(empties, 2, "empty")), emptyJoined);
}

// Records what a container's sink is handed; can refuse from a given write on.
class CRecordingSink : public ICompressedSink
{
public:
    explicit CRecordingSink(int refuseFrom = -1) : m_RefuseFrom(refuseFrom) {}
    bool Write(const uint8_t* bytes, uint32_t count) override
    {
        ++m_Writes;
        if (m_Refused)
            ++m_WritesAfterRefusal;
        if (m_RefuseFrom >= 0 && m_Writes > m_RefuseFrom)
        {
            m_Refused = true;
            return false;
        }
        m_Written.insert(m_Written.end(), bytes, bytes + count);
        m_WrittenOn.push_back(GetCurrentThreadId());
        return true;
    }
    void Placed(const SByteSpan* pieces, uint32_t count, uint32_t size) override
    {
        ++m_Placings;
        m_Placed.clear();
        for (uint32_t i = 0; i < count; ++i)
            m_Placed.insert(m_Placed.end(), pieces[i].m_Bytes, pieces[i].m_Bytes + pieces[i].m_Size);
        m_PlacedSize = size;
        m_PlacedPieces = count;
        m_PlacedOn = GetCurrentThreadId();
    }

    const int m_RefuseFrom;
    int m_Writes = 0;
    int m_WritesAfterRefusal = 0;
    bool m_Refused = false;
    int m_Placings = 0;
    std::vector<uint8_t> m_Written;
    std::vector<uint8_t> m_Placed;
    uint32_t m_PlacedSize = 0;
    uint32_t m_PlacedPieces = 0;
    // The threads of the writes taken, and of the whole.
    std::vector<uint32_t> m_WrittenOn;
    uint32_t m_PlacedOn = 0;
};

TEST(CompressedStream, ASinkTakesTheContainersBytesInOrderAndTheWholeOnceAllLieInPlace)
{
    // The sink's writes are the container byte for byte, whatever the threads and however the blocks finish;
    // the whole is handed over once. A write refused is the last one asked for; the container is made all
    // the same.
    constexpr uint32_t kBlock = kCompressedStreamBlockSize;
    std::vector<uint8_t> noise(3 * kBlock + 77);
    std::mt19937 random(4);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random() % 7 == 0 ? random() : 'x');
    const std::vector<uint8_t> large = SampleData(9 * kBlock + 1234);
    const std::vector<uint8_t> small = SampleData(5000);
    const std::vector<uint8_t> empty;
    for (const std::vector<uint8_t>* data :
         std::vector<const std::vector<uint8_t>*>{&large, &noise, &small, &empty})
    {
        // Two spans, cut inside the first block.
        const uint32_t cut = static_cast<uint32_t>(std::min<size_t>(data->size(), 1000));
        const SByteSpan spans[] = {{data->data(), cut},
                                   {data->data() + cut, static_cast<uint32_t>(data->size()) - cut}};
        const std::vector<uint8_t> expected = Bytes(*CompressSpans(spans, 2, "plain"));
        for (uint32_t limit : {1u, 2u, 8u})
        {
            SetParallelThreadLimit(limit);
            CRecordingSink sink;
            auto compressed = CompressSpans(spans, 2, "sunk", &sink);
            ASSERT_TRUE(compressed) << data->size() << " bytes, " << limit << " threads";
            EXPECT_EQ(Bytes(*compressed), expected) << data->size() << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Written, expected) << data->size() << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Placings, 1) << data->size() << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Placed, expected) << data->size() << " bytes, " << limit << " threads";
        }
        SetParallelThreadLimit(0);
    }
    // Refused at the header, at the first blocks and (on one thread, where each block is a write of its own)
    // at a later one.
    const struct
    {
        int refuseFrom;
        uint32_t threads;
    } refusals[] = {{0, 1}, {0, 8}, {1, 1}, {1, 8}, {6, 1}};
    const SByteSpan whole{large.data(), static_cast<uint32_t>(large.size())};
    for (const auto& refusal : refusals)
    {
        SetParallelThreadLimit(refusal.threads);
        CRecordingSink sink(refusal.refuseFrom);
        auto compressed = CompressSpans(&whole, 1, "refused", &sink);
        ASSERT_TRUE(compressed) << refusal.refuseFrom << ", " << refusal.threads;
        EXPECT_EQ(Bytes(*compressed), Bytes(*CompressSpans(&whole, 1, "plain")))
            << refusal.refuseFrom << ", " << refusal.threads;
        EXPECT_TRUE(sink.m_Refused) << refusal.refuseFrom << ", " << refusal.threads;
        EXPECT_EQ(sink.m_WritesAfterRefusal, 0) << refusal.refuseFrom << ", " << refusal.threads;
    }
    SetParallelThreadLimit(0);
}

// A container that goes to its sink alone is the container of the joined bytes in the sink's writes and in
// the whole it is handed, on any number of threads and in a room kept from one container to the next; its
// blocks stay where they were compressed, so a container of several blocks is handed over in pieces. A write
// refused is the last one asked for, and the whole is still handed over.
TEST(CompressedStream, AContainerSunkWithoutItsCloseUpIsTheContainerOfTheJoinedBytes)
{
    constexpr uint32_t kBlock = kCompressedStreamBlockSize;
    std::vector<uint8_t> noise(3 * kBlock + 77);
    std::mt19937 random(9);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random() % 5 == 0 ? random() : 'y');
    const std::vector<uint8_t> large = SampleData(7 * kBlock + 4321);
    const std::vector<uint8_t> small = SampleData(3000);
    const std::vector<uint8_t> empty;
    std::shared_ptr<IStream> room = MemoryStream::Create("room");
    for (const std::vector<uint8_t>* data :
         std::vector<const std::vector<uint8_t>*>{&large, &small, &noise, &empty, &large})
    {
        // Three spans: a short one, one that ends inside a block and the rest.
        const auto size = static_cast<uint32_t>(data->size());
        const uint32_t first = std::min(size, 100u);
        const uint32_t second = std::min(size - first, kBlock / 3);
        const SByteSpan spans[] = {{data->data(), first},
                                   {data->data() + first, second},
                                   {data->data() + first + second, size - first - second}};
        const std::vector<uint8_t> expected = Bytes(*CompressSpans(spans, 3, "plain"));
        for (uint32_t limit : {1u, 2u, 8u})
        {
            SetParallelThreadLimit(limit);
            CRecordingSink sink;
            const bool made = CompressSpansToSink(spans, 3, *room, sink);
            SetParallelThreadLimit(0);
            ASSERT_TRUE(made) << size << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Written, expected) << size << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Placings, 1) << size << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_Placed, expected) << size << " bytes, " << limit << " threads";
            EXPECT_EQ(sink.m_PlacedSize, expected.size()) << size << " bytes, " << limit << " threads";
            if (size > 2 * kBlock)
                EXPECT_GT(sink.m_PlacedPieces, 2u) << size << " bytes, " << limit << " threads";
        }
    }
    const SByteSpan whole{large.data(), static_cast<uint32_t>(large.size())};
    const std::vector<uint8_t> expected = Bytes(*CompressSpans(&whole, 1, "plain"));
    for (const auto& [refuseFrom, threads] : {std::pair{0, 1u}, {0, 8u}, {1, 1u}, {1, 8u}, {5, 1u}})
    {
        SetParallelThreadLimit(threads);
        CRecordingSink sink(refuseFrom);
        const bool made = CompressSpansToSink(&whole, 1, *room, sink);
        SetParallelThreadLimit(0);
        EXPECT_TRUE(made) << refuseFrom << ", " << threads;
        EXPECT_TRUE(sink.m_Refused) << refuseFrom << ", " << threads;
        EXPECT_EQ(sink.m_WritesAfterRefusal, 0) << refuseFrom << ", " << threads;
        EXPECT_EQ(sink.m_Placed, expected) << refuseFrom << ", " << threads;
    }

    Tovra::Test::CHiddenDataStream notInMemory;
    CRecordingSink sink;
    EXPECT_FALSE(CompressSpansToSink(&whole, 1, notInMemory, sink));
    EXPECT_EQ(sink.m_Writes + sink.m_Placings, 0);
}

// A container of one block has nothing to run beside its block: it is made and handed to the sink on the
// calling thread, with threads to spare. Two blocks may go to helpers, and still make the same bytes.
TEST(CompressedStream, AContainerOfOneBlockIsMadeAndSunkOnTheCallingThread)
{
    constexpr uint32_t kBlock = kCompressedStreamBlockSize;
    const struct
    {
        uint32_t m_Size;
        bool m_OnCaller;
    } cases[] = {{1, true}, {5000, true}, {kBlock, true}, {kBlock + 1, false}};
    SetParallelThreadLimit(8);
    for (const auto& row : cases)
    {
        const std::vector<uint8_t> data = SampleData(row.m_Size);
        const SByteSpan whole{data.data(), row.m_Size};
        const std::vector<uint8_t> expected = Bytes(*CompressSpans(&whole, 1, "plain"));
        CRecordingSink sink;
        auto compressed = CompressSpans(&whole, 1, "sunk", &sink);
        ASSERT_TRUE(compressed) << row.m_Size;
        EXPECT_EQ(Bytes(*compressed), expected) << row.m_Size;
        EXPECT_EQ(sink.m_Written, expected) << row.m_Size;
        EXPECT_EQ(sink.m_Placed, expected) << row.m_Size;
        if (!row.m_OnCaller)
            continue;
        EXPECT_EQ(sink.m_PlacedOn, GetCurrentThreadId()) << row.m_Size;
        for (uint32_t thread : sink.m_WrittenOn)
            EXPECT_EQ(thread, GetCurrentThreadId()) << row.m_Size;
    }
    SetParallelThreadLimit(0);
}

// One destination kept from container to container (a save's, between saves) holds each in turn exactly:
// nothing of a larger container before it stays behind a smaller one, it starts from the bytes and the
// position a caller left, and a sink still gets the container. A stream that is not in memory is refused.
TEST(CompressedStream, AKeptDestinationTakesEachContainerInTurn)
{
    constexpr uint32_t kBlock = kCompressedStreamBlockSize;
    std::vector<uint8_t> noise(2 * kBlock + 5);
    std::mt19937 random(11);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    const std::vector<uint8_t> large = SampleData(5 * kBlock + 99);
    const std::vector<uint8_t> small = SampleData(700);
    const std::vector<uint8_t> empty;
    const struct
    {
        const char* what;
        const std::vector<uint8_t>& data;
        uint32_t threads;
        bool sink;
    } turns[] = {
        {"large", large, 4, true},        {"small after large", small, 1, false},
        {"noise", noise, 4, false},       {"empty after noise", empty, 1, true},
        {"large again", large, 1, false}, {"small", small, 4, true},
    };
    std::shared_ptr<IStream> kept = MemoryStream::Create("kept");
    const std::vector<uint8_t> junk(3 * kBlock, 0xA5);
    ASSERT_EQ(kept->Write(junk.data(), static_cast<uint32_t>(junk.size())), junk.size());
    ASSERT_TRUE(kept->Seek(1000, 0));
    for (const auto& turn : turns)
    {
        const SByteSpan spans[] = {{turn.data.data(), static_cast<uint32_t>(turn.data.size() / 3)},
                                   {turn.data.data() + turn.data.size() / 3,
                                    static_cast<uint32_t>(turn.data.size() - turn.data.size() / 3)}};
        const std::vector<uint8_t> expected = Bytes(*CompressSpans(spans, 2, "fresh"));
        SetParallelThreadLimit(turn.threads);
        CRecordingSink sink;
        const bool made = CompressSpansInto(spans, 2, *kept, turn.sink ? &sink : nullptr);
        SetParallelThreadLimit(0);
        ASSERT_TRUE(made) << turn.what;
        EXPECT_EQ(kept->Tell(), 0u) << turn.what;
        EXPECT_EQ(Bytes(*kept), expected) << turn.what;
        if (turn.sink)
        {
            EXPECT_EQ(sink.m_Written, expected) << turn.what;
            EXPECT_EQ(sink.m_Placed, expected) << turn.what;
        }
    }

    Tovra::Test::CHiddenDataStream notInMemory;
    const SByteSpan some{small.data(), static_cast<uint32_t>(small.size())};
    EXPECT_FALSE(CompressSpansInto(&some, 1, notInMemory));
    std::vector<uint8_t> callers(64);
    std::shared_ptr<IStream> view =
        MemoryStream::CreateFromData(callers.data(), static_cast<uint32_t>(callers.size()), true);
    EXPECT_FALSE(CompressSpansInto(&some, 1, *view)) << "a view on a caller's bytes cannot take a container";
}

TEST(CompressedStream, DecompressesIntoStreamWithoutMemoryTheSameBytes)
{
    const std::vector<uint8_t> data = SampleData(300000);
    auto source = StreamOf(data);
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    Tovra::Test::CHiddenDataStream destination;
    ASSERT_TRUE(DecompressStreamTo(compressed.get(), &destination));
    EXPECT_EQ(Bytes(destination.Inner()), data);
}

// A container read from a stream that does not show its bytes (a file) goes through a read buffer: one
// block, several, and a last block longer than the first's compressed size all come back whole, and a
// container cut short fails.
TEST(CompressedStream, DecompressesFromAStreamWithoutMemoryTheSameBytes)
{
    for (const size_t size : {size_t(40), size_t(300000), size_t(600000)})
    {
        const std::vector<uint8_t> data = SampleData(size);
        auto compressed = CompressStream(StreamOf(data).get());
        ASSERT_TRUE(compressed);
        for (const bool whole : {true, false})
        {
            Tovra::Test::CHiddenDataStream source;
            std::vector<uint8_t> bytes = Bytes(*compressed);
            if (!whole)
                bytes.resize(bytes.size() - 1);
            ASSERT_EQ(source.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
            ASSERT_TRUE(source.Seek(0, SEEK_ORIGIN_BEGIN));
            std::shared_ptr<IStream> plain = DecompressStream(&source);
            if (whole)
            {
                ASSERT_TRUE(plain) << size;
                EXPECT_EQ(Bytes(*plain), data) << size;
            }
            else
            {
                EXPECT_FALSE(plain) << size << " cut by one byte";
            }
        }
    }
}

// A memory stream kept from one container to the next: whatever it held before, it ends with exactly the
// bytes of the container, and a damaged container leaves it holding none of them rather than a mix.
TEST(CompressedStream, DecompressesIntoAReusedMemoryStreamExactlyTheContainersBytes)
{
    const std::vector<uint8_t> data = SampleData(600000);
    auto source = StreamOf(data);
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    const struct
    {
        const char* m_What;
        uint32_t m_HeldBefore;
    } cases[] = {{"empty", 0}, {"smaller", 1000}, {"the same size", 600000}, {"larger", 900000}};
    for (const auto& row : cases)
    {
        auto destination = MemoryStream::CreateFromData(std::vector<uint8_t>(row.m_HeldBefore, 0xAB).data(),
                                                        row.m_HeldBefore, true, true, "kept");
        destination->Seek(static_cast<int32_t>(row.m_HeldBefore / 2), 0);
        compressed->Seek(0, 0);
        ASSERT_TRUE(DecompressStreamTo(compressed.get(), destination.get())) << row.m_What;
        EXPECT_EQ(destination->Tell(), 0u) << row.m_What;
        EXPECT_EQ(Bytes(*destination), data) << row.m_What;
    }
    std::vector<uint8_t> cut = Bytes(*compressed);
    cut.resize(cut.size() - 100);
    auto damaged = StreamOf(cut);
    auto destination =
        MemoryStream::CreateFromData(std::vector<uint8_t>(1000, 0xAB).data(), 1000, true, true);
    EXPECT_FALSE(DecompressStreamTo(damaged.get(), destination.get()));
    EXPECT_EQ(destination->GetSize(), 0u);
}

TEST(CompressedStream, PassesPlainDataThroughAndRefusesTinySources)
{
    const std::vector<uint8_t> plain = {'h', 'e', 'l', 'l', 'o', '!'};
    auto source = StreamOf(plain);
    auto copy = DecompressStream(source.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Bytes(*copy), plain);

    auto tiny = StreamOf({1, 2});
    EXPECT_FALSE(DecompressStream(tiny.get()));
}

TEST(CompressedStream, DamagedContainersFailWithoutCrashing)
{
    const std::vector<uint8_t> data = SampleData(300000);
    auto source = StreamOf(data);
    auto compressed = CompressStream(source.get());
    ASSERT_TRUE(compressed);
    const std::vector<uint8_t> good = Bytes(*compressed);

    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<SCase> cases;
    for (size_t cut : {size_t(13), size_t(20), good.size() / 2, good.size() - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    // Drop the whole last block: the blocks no longer add up to the total.
    {
        const uint32_t firstBlock = ReadU32(good, 12);
        cases.push_back(
            {"missing block", std::vector<uint8_t>(good.begin(), good.begin() + 12 + 8 + firstBlock)});
    }
    {
        std::vector<uint8_t> bytes = good;
        bytes[4] = 0x01; // block size 0x40001
        bytes[5] = 0x00;
        bytes[6] = 0x04;
        cases.push_back({"block size too large", bytes});
    }
    {
        std::vector<uint8_t> bytes = good;
        bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0;
        cases.push_back({"block size zero", bytes});
    }
    {
        std::vector<uint8_t> bytes = good;
        bytes[11] = 0xFF; // a total no block list can reach
        cases.push_back({"huge total", bytes});
    }
    {
        std::vector<uint8_t> bytes = good;
        bytes[16] ^= 0x01; // first block's uncompressed size off by one
        cases.push_back({"wrong block size", bytes});
    }
    {
        std::vector<uint8_t> bytes = good;
        bytes[15] = 0x7F; // compressed size beyond the block buffer
        cases.push_back({"compressed size too large", bytes});
    }
    for (size_t position : {size_t(30), size_t(200), good.size() / 3})
    {
        for (int bit = 0; bit < 8; bit += 3)
        {
            std::vector<uint8_t> bytes = good;
            bytes[position] ^= static_cast<uint8_t>(1 << bit);
            cases.push_back({"bit flipped", bytes});
        }
    }

    for (const SCase& damaged : cases)
    {
        auto stream = StreamOf(damaged.bytes);
        auto restored = DecompressStream(stream.get());
        // A flipped literal or match bit can still decompress to the stated sizes (the container carries no
        // checksum); what it must never do is read or write out of bounds, which the sanitizers watch.
        if (std::string(damaged.what) != "bit flipped")
            EXPECT_FALSE(restored) << damaged.what;
        else if (restored)
        {
            EXPECT_EQ(restored->GetSize(), data.size());
        }
    }
}

TEST(CompressedStream, BlockFunctionsRoundTripAndRejectWrongLengths)
{
    const std::vector<uint8_t> data = SampleData(5000);
    std::vector<uint8_t> compressed(6000);
    const int32_t size = Lz4CompressBlockHC(data.data(), compressed.data(), 5000, 6000);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> out(5000);
    EXPECT_EQ(Lz4DecompressBlock(compressed.data(), static_cast<uint32_t>(size), out.data(), 5000), size);
    EXPECT_EQ(out, data);
    std::vector<uint8_t> small(4000);
    EXPECT_LT(Lz4DecompressBlock(compressed.data(), static_cast<uint32_t>(size), small.data(), 4000), 0);
    EXPECT_EQ(Lz4CompressBlockHC(data.data(), compressed.data(), 0xFFFFFFF, 6000), -1);
}
} // namespace Tovra
