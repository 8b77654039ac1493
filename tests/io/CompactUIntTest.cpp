/*
 * Checks the variable-length encoding of 32-bit integers, in which the leading one bits of the
 * first byte tell how many bytes the field takes, from one to five. Values go through a writer
 * into a memory stream, are compared byte by byte, and are read back by a reader after a rewind.
 * Other cases feed the reader and the buffer decoder malformed or truncated input, where the
 * result must be a length of 0 and a value of 0. The last case reserves a field wider than its
 * value needs and overwrites it in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra
{
namespace
{
struct SCompactCase
{
    uint32_t m_Value;
    // The fewest bytes the field may take. 0 asks for the shortest form, and a request above 5 is
    // held at 5.
    uint32_t m_MinimumLength;
    std::vector<uint8_t> m_Bytes;
};

// The cases sit on both sides of each width limit: 7, 14, 21 and 28 bits. The bits left over in
// the first byte carry the top of the value, high byte first: 0x3FFF splits into 0x3F and 0xFF,
// and 0x80 | 0x3F gives 0xBF. The five-byte form keeps the whole value in the four bytes after
// 0xF0.
const SCompactCase COMPACT_CASES[] = {
    {0x0, 0, {0x00}},
    {0x7F, 0, {0x7F}},
    {0x80, 0, {0x80, 0x80}},
    {0x3FFF, 0, {0xBF, 0xFF}},
    {0x4000, 0, {0xC0, 0x40, 0x00}},
    {0x1FFFFF, 0, {0xDF, 0xFF, 0xFF}},
    {0x200000, 0, {0xE0, 0x20, 0x00, 0x00}},
    {0xFFFFFFF, 0, {0xEF, 0xFF, 0xFF, 0xFF}},
    {0x10000000, 0, {0xF0, 0x10, 0x00, 0x00, 0x00}},
    {0xFFFFFFFF, 0, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}},
    {5, 1, {0x05}},
    {5, 2, {0x80, 0x05}},
    {5, 3, {0xC0, 0x00, 0x05}},
    {5, 4, {0xE0, 0x00, 0x00, 0x05}},
    {5, 5, {0xF0, 0x00, 0x00, 0x00, 0x05}}, // the widest reservation a sized value can make
    {5, 9, {0xF0, 0x00, 0x00, 0x00, 0x05}},
    {0x4000, 2, {0xC0, 0x40, 0x00}}, // a minimum never narrows the form a value needs
    {0x1FFFFF, 3, {0xDF, 0xFF, 0xFF}},
    {0x10000000, 4, {0xF0, 0x10, 0x00, 0x00, 0x00}},
};

TEST(CompactUInt, EncodesExactBytesAtEveryWidthBoundary)
{
    for (const SCompactCase& entry : COMPACT_CASES)
    {
        SCOPED_TRACE(testing::Message()
                     << "value 0x" << std::hex << entry.m_Value << " minimum " << entry.m_MinimumLength);
        std::shared_ptr<IStream> stream = MemoryStream::Create("compact");
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream);
        EXPECT_EQ(WriteCompactUInt(entry.m_Value, writer, entry.m_MinimumLength), entry.m_Bytes.size());
        EXPECT_EQ(::Tovra::Test::BytesOf(*stream), entry.m_Bytes);

        // Writing left the position behind the field, so the stream is rewound before the reader
        // starts.
        stream->Seek(0, SEEK_ORIGIN_BEGIN);
        std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream);
        // A start value found in no case, so a read that left the variable alone would show, even
        // where 0 is expected.
        uint32_t value = 12345;
        EXPECT_EQ(ReadCompactUInt(value, reader), entry.m_Bytes.size());
        EXPECT_EQ(value, entry.m_Value);
        EXPECT_TRUE(reader->AtEnd());
    }
}

TEST(CompactUInt, FirstByteTellsTheLength)
{
    // The lowest and highest first byte of each class. A length of 6 stands for an invalid prefix,
    // since no form is that long.
    const struct
    {
        uint8_t m_First;
        uint32_t m_Length;
    } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 2}, {0xBF, 2}, {0xC0, 3}, {0xDF, 3},
                 {0xE0, 4}, {0xEF, 4}, {0xF0, 5}, {0xF7, 5}, {0xF8, 6}, {0xFF, 6}};
    for (const auto& entry : cases)
        EXPECT_EQ(CompactUIntLength(entry.m_First), entry.m_Length) << int(entry.m_First);
}

TEST(CompactUInt, InvalidPrefixReadsAsZeroAndFails)
{
    for (uint8_t first : {uint8_t(0xF8), uint8_t(0xFC), uint8_t(0xFF)})
    {
        // Six bytes are supplied so that the failure comes from the prefix and not from the stream
        // running out.
        const uint8_t bytes[] = {first, 0x12, 0x34, 0x56, 0x78, 0x9A};
        std::shared_ptr<IStreamReader> reader = StreamReader::Create(MemoryStream::CreateFromData(bytes, 6));
        uint32_t value = 99;
        EXPECT_EQ(ReadCompactUInt(value, reader), 0u);
        EXPECT_EQ(value, 0u);
    }
}

TEST(CompactUInt, StreamEndingInsideTheIntegerIsAFailure)
{
    // Each input is one byte shorter than its first byte announces, for example 0xE0 asks for four
    // and gets three; the first has no byte at all.
    const std::vector<std::vector<uint8_t>> truncated = {
        {}, {0x80}, {0xC0, 0x40}, {0xE0, 0x20, 0x00}, {0xF0, 1, 2, 3}};
    for (const std::vector<uint8_t>& bytes : truncated)
    {
        std::shared_ptr<IStreamReader> reader = StreamReader::Create(
            MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true));
        uint32_t value = 99;
        EXPECT_EQ(ReadCompactUInt(value, reader), 0u) << bytes.size() << " bytes";
        EXPECT_EQ(value, 0u);
    }
}

TEST(CompactUInt, DecoderIgnoresLowBitsOfFiveByteFormAndRejectsBadLengths)
{
    // 0xF7 is 0xF0 with its three low bits set. They add nothing to the value, as the four bytes
    // that follow already hold all 32 bits.
    const uint8_t fiveBytes[] = {0xF7, 0x00, 0x00, 0x00, 0x01};
    uint32_t value = 0;
    EXPECT_EQ(DecodeCompactUInt(value, 5, fiveBytes), 5u);
    EXPECT_EQ(value, 1u);

    for (uint32_t length : {0u, 6u, 9u})
    {
        value = 7;
        EXPECT_EQ(DecodeCompactUInt(value, length, fiveBytes), 0u);
        EXPECT_EQ(value, 0u);
    }
}

TEST(CompactUInt, WiderFormLetsAWriterPatchTheFieldLater)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create("patch");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream);
    // Three bytes hold 21 bits, up to 0x1FFFFF, so 0x12345 fits the reserved field later. A larger
    // value would encode to more bytes and run into the tail written behind it.
    ASSERT_EQ(WriteCompactUInt(0, writer, 3), 3u);
    ASSERT_EQ(writer->Write(uint32_t(0xAABBCCDD)), 4u);

    uint8_t patch[COMPACT_UINT_MAX_LENGTH];
    ASSERT_EQ(EncodeCompactUInt(0x12345, patch, 3), 3u);
    EXPECT_EQ(writer->WriteAtPos(patch, 3, 0), 3u);
    // Patching at position 0 leaves the stream's position at the end, 3 + 4 = 7, so a writer could
    // carry on from there.
    EXPECT_EQ(stream->Tell(), 7u);

    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream);
    uint32_t value = 0;
    uint32_t tail = 0;
    EXPECT_EQ(ReadCompactUInt(value, reader), 3u);
    EXPECT_EQ(value, 0x12345u);
    EXPECT_EQ(reader->Read(tail), 4u);
    EXPECT_EQ(tail, 0xAABBCCDDu);
}
} // namespace
} // namespace Tovra
