#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Source/IO/MemoryStream.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra
{
namespace
{
using Bytes = std::vector<uint8_t>;

TEST(MemoryStream, SeekReachesTheEndButNotBeyond)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create(8, true, "eight");
    EXPECT_TRUE(stream->Seek(8, SEEK_ORIGIN_BEGIN));
    EXPECT_TRUE(stream->IsEof());
    EXPECT_FALSE(stream->CanRead());
    EXPECT_FALSE(stream->Seek(1, SEEK_ORIGIN_CURRENT));
    EXPECT_EQ(stream->Tell(), 8u);

    EXPECT_TRUE(stream->Seek(-3, SEEK_ORIGIN_END));
    EXPECT_EQ(stream->Tell(), 5u);
    EXPECT_TRUE(stream->Seek(-5, SEEK_ORIGIN_CURRENT));
    EXPECT_EQ(stream->Tell(), 0u);
    EXPECT_FALSE(stream->Seek(-1, SEEK_ORIGIN_CURRENT)); // wraps to a huge position, which is past the end
    EXPECT_FALSE(stream->Seek(0, 3));
    EXPECT_EQ(stream->Tell(), 0u);
}

TEST(MemoryStream, WritePastTheEndGrowsOwnedBytesAndCutsAView)
{
    const Bytes ten(10, 0xAB);

    std::shared_ptr<IStream> growable = MemoryStream::Create(8, true);
    ASSERT_TRUE(growable->Seek(5, SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(growable->Write(ten.data(), 10), 10u);
    EXPECT_EQ(growable->GetSize(), 15u);
    EXPECT_EQ(growable->Tell(), 15u);
    EXPECT_EQ(::Tovra::Test::BytesOf(*growable),
              (Bytes{0, 0, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}));

    Bytes buffer(8, 0);
    std::shared_ptr<IStream> view = MemoryStream::CreateFromData(buffer.data(), 8, true, false);
    ASSERT_TRUE(view->Seek(5, SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(view->Write(ten.data(), 10), 3u);
    EXPECT_EQ(view->GetSize(), 8u);
    EXPECT_EQ(buffer, (Bytes{0, 0, 0, 0, 0, 0xAB, 0xAB, 0xAB}));
    EXPECT_EQ(view->GetData(), buffer.data());
}

TEST(MemoryStream, ReadOnlyViewNeverWritesIntoTheCallersBytes)
{
    const Bytes original = {1, 2, 3, 4};
    Bytes buffer = original;
    std::shared_ptr<IStream> view = MemoryStream::CreateFromData(buffer.data(), 4, false, false);
    const uint8_t data[] = {9, 9};
    EXPECT_EQ(view->Write(data, 2), 0u);
    EXPECT_EQ(view->WriteByte(9), 0);
    EXPECT_EQ(buffer, original);
}

TEST(MemoryStream, CopiedDataIsIndependentOfTheSource)
{
    Bytes source = {1, 2, 3};
    std::shared_ptr<IStream> copy = MemoryStream::CreateFromData(source.data(), 3, true, true, "copy");
    const uint8_t nine = 9;
    EXPECT_EQ(copy->Write(&nine, 1), 1u);
    EXPECT_EQ(source, (Bytes{1, 2, 3}));
    EXPECT_EQ(::Tovra::Test::BytesOf(*copy), (Bytes{9, 2, 3}));
    EXPECT_STREQ(copy->GetName(), "copy");
    EXPECT_TRUE(copy->SetSize(5)); // an owned copy may grow
}

TEST(MemoryStream, SetSizeMovesThePositionBackAndNeedsOwnedBytes)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create(12, true);
    ASSERT_TRUE(stream->Seek(10, SEEK_ORIGIN_BEGIN));
    EXPECT_TRUE(stream->SetSize(4));
    EXPECT_EQ(stream->GetSize(), 4u);
    EXPECT_EQ(stream->Tell(), 4u);
    EXPECT_TRUE(stream->SetSize(6));
    EXPECT_EQ(::Tovra::Test::BytesOf(*stream), Bytes(6, 0));

    Bytes buffer(4);
    EXPECT_FALSE(MemoryStream::CreateFromData(buffer.data(), 4, true, false)->SetSize(2));
}

TEST(MemoryStream, GrowingKeepsEveryByteAndShowsZerosWhereOldBytesWere)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    Bytes expected;
    for (uint32_t i = 0; i < 5000; ++i)
    {
        const uint8_t piece[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0xAB};
        ASSERT_EQ(stream->Write(piece, 3), 3u);
        expected.insert(expected.end(), piece, piece + 3);
    }
    EXPECT_EQ(::Tovra::Test::BytesOf(*stream), expected);

    // Shrinking and growing again must not bring back what was written before.
    EXPECT_TRUE(stream->SetSize(2));
    EXPECT_TRUE(stream->SetSize(9));
    EXPECT_EQ(::Tovra::Test::BytesOf(*stream), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A buffer holding little of its room (a shrunk stream, a large reservation) moves only its bytes when
    // it grows past that room, where the writes above moved a buffer mostly in use whole.
    std::shared_ptr<IStream> reserved = MemoryStream::CreateWithCapacity(1 << 16);
    for (IStream* grown : {stream.get(), reserved.get()})
    {
        const Bytes before = ::Tovra::Test::BytesOf(*grown);
        ASSERT_TRUE(grown->Seek(0, SEEK_ORIGIN_END));
        const Bytes tail(1 << 17, 0x5C);
        ASSERT_EQ(grown->Write(tail.data(), static_cast<uint32_t>(tail.size())), tail.size());
        Bytes whole = before;
        whole.insert(whole.end(), tail.begin(), tail.end());
        EXPECT_EQ(::Tovra::Test::BytesOf(*grown), whole);
    }

    std::shared_ptr<IStream> sized = MemoryStream::CreateUninitialized(64, "sized");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->GetSize(), 64u);
    EXPECT_NE(sized->GetData(), nullptr);
    EXPECT_TRUE(sized->CanWrite());
}

TEST(MemoryStream, ReadPastTheEndReturnsWhatIsLeft)
{
    const Bytes bytes = {1, 2, 3, 0xFF};
    std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(bytes.data(), 4);
    uint8_t buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, 3), 3u);
    EXPECT_EQ(stream->ReadByte(), 0xFF);
    EXPECT_EQ(stream->ReadByte(), -1);
    EXPECT_EQ(stream->Read(buffer, 8), 0u);
}

// Values of one to eight bytes are moved apart from longer runs; every count around those sizes, read out
// and written from the stream's own bytes over themselves (source before and after the target), must leave
// what memmove would.
TEST(MemoryStream, SmallAndLongCopiesMoveEveryByteAsMemmoveWould)
{
    Bytes pattern(24);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(0x10 + i);
    for (uint32_t count = 0; count <= 10; ++count)
    {
        SCOPED_TRACE(count);
        std::shared_ptr<IStream> source = MemoryStream::CreateFromData(pattern.data(), 24);
        ASSERT_TRUE(source->Seek(3, SEEK_ORIGIN_BEGIN));
        Bytes read(12, 0xEE);
        EXPECT_EQ(source->Read(read.data(), count), count);
        Bytes expected(12, 0xEE);
        std::copy_n(pattern.begin() + 3, count, expected.begin());
        EXPECT_EQ(read, expected);
        EXPECT_EQ(source->Tell(), 3u + count);

        for (const auto& [from, to] : {std::pair{2u, 5u}, std::pair{5u, 2u}, std::pair{4u, 4u}})
        {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            std::shared_ptr<IStream> stream = MemoryStream::Create(24, true);
            ASSERT_EQ(stream->Write(pattern.data(), 24), 24u);
            ASSERT_TRUE(stream->Seek(static_cast<int32_t>(to), SEEK_ORIGIN_BEGIN));
            EXPECT_EQ(stream->Write(stream->GetData() + from, count), count);
            Bytes moved = pattern;
            std::memmove(moved.data() + to, moved.data() + from, count);
            EXPECT_EQ(::Tovra::Test::BytesOf(*stream), moved);
        }
    }
}

TEST(MemoryStream, FactoriesSetSizeWritabilityAndName)
{
    std::shared_ptr<IStream> empty = MemoryStream::Create();
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_TRUE(empty->CanWrite());
    EXPECT_STREQ(empty->GetName(), "");
    EXPECT_EQ(empty->GetData(), nullptr);

    std::shared_ptr<IStream> zeros = MemoryStream::Create(3, false, "zeros");
    EXPECT_EQ(::Tovra::Test::BytesOf(*zeros), Bytes(3, 0));
    EXPECT_FALSE(zeros->CanWrite());
    EXPECT_EQ(zeros->WriteByte(1), 0);

    std::shared_ptr<IStream> reserved = MemoryStream::CreateWithCapacity(4096, true, "reserved");
    EXPECT_EQ(reserved->GetSize(), 0u);
    EXPECT_EQ(reserved->WriteByte(0x41), 1);
    EXPECT_EQ(reserved->GetSize(), 1u);

    std::shared_ptr<IStream> noData = MemoryStream::CreateFromData(nullptr, 2, true, false, "nodata");
    EXPECT_EQ(noData->GetSize(), 2u);
    EXPECT_TRUE(noData->SetSize(3));
}

TEST(MemoryStream, CopyToTakesTheRestAndReportsAFullDestination)
{
    Bytes bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    std::shared_ptr<IStream> source = MemoryStream::CreateFromData(bytes.data(), 10000);
    source->Seek(100, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<IStream> destination = MemoryStream::Create("dst");
    EXPECT_TRUE(source->CopyTo(*destination));
    EXPECT_EQ(::Tovra::Test::BytesOf(*destination), Bytes(bytes.begin() + 100, bytes.end()));

    ::Tovra::Test::CLogCapture log;
    Bytes small(16);
    std::shared_ptr<IStream> full = MemoryStream::CreateFromData(small.data(), 16, true, false, "small");
    source->Seek(0, SEEK_ORIGIN_BEGIN);
    EXPECT_FALSE(source->CopyTo(*full));
    EXPECT_TRUE(log.Contains("Failed to write to small stream."));
}

TEST(MemoryStream, CopyFragmentNeedsTheWholeCount)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    std::shared_ptr<IStream> source = MemoryStream::CreateFromData(bytes.data(), 5, false, false, "five");
    std::shared_ptr<IStream> destination = MemoryStream::Create();
    EXPECT_TRUE(source->CopyFragmentTo(*destination, 0));
    EXPECT_TRUE(source->CopyFragmentTo(*destination, 3));
    EXPECT_EQ(::Tovra::Test::BytesOf(*destination), (Bytes{1, 2, 3}));

    ::Tovra::Test::CLogCapture log;
    EXPECT_FALSE(source->CopyFragmentTo(*destination, 3));
    EXPECT_TRUE(log.Contains("Failed to read from five stream."));
}
TEST(MemoryStream, AppendingInPlaceGrowsWithoutLosingBytesAndRefusesWhatItCannotHold)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    auto& memory = static_cast<MemoryStream&>(*stream);
    const uint8_t head[] = {1, 2, 3};
    ASSERT_EQ(stream->Write(head, 3), 3u);

    uint32_t capacity = 0;
    uint8_t* bytes = memory.ReserveAppend(5, capacity);
    ASSERT_NE(bytes, nullptr);
    EXPECT_GE(capacity, 8u);
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{1, 2, 3}));
    // Reserved bytes are not the stream's until they are committed.
    EXPECT_EQ(stream->GetSize(), 3u);
    bytes[3] = 4;
    bytes[4] = 5;
    EXPECT_TRUE(memory.CommitAppend(5));
    EXPECT_EQ(stream->GetSize(), 5u);
    EXPECT_EQ(stream->Tell(), 5u);
    // Far more than the capacity: the committed bytes move with the buffer.
    bytes = memory.ReserveAppend(100000, capacity);
    ASSERT_NE(bytes, nullptr);
    EXPECT_GE(capacity, 100005u);
    bytes[5] = 6;
    EXPECT_TRUE(memory.CommitAppend(6));
    EXPECT_EQ(::Tovra::Test::BytesOf(*stream), (Bytes{1, 2, 3, 4, 5, 6}));

    // A size outside the reservation is refused and changes nothing.
    EXPECT_FALSE(memory.CommitAppend(5));
    EXPECT_FALSE(memory.CommitAppend(capacity + 1));
    EXPECT_EQ(stream->GetSize(), 6u);

    // Only the end of an owned buffer takes bytes in place.
    ASSERT_TRUE(stream->Seek(2, SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(memory.ReserveAppend(1, capacity), nullptr);
    EXPECT_EQ(capacity, 0u);
    Bytes buffer(4, 0);
    std::shared_ptr<IStream> view = MemoryStream::CreateFromData(buffer.data(), 4, true, false);
    ASSERT_TRUE(view->Seek(4, SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(static_cast<MemoryStream&>(*view).ReserveAppend(1, capacity), nullptr);
    EXPECT_FALSE(static_cast<MemoryStream&>(*view).CommitAppend(4));
}

} // namespace
} // namespace Tovra
