/*
 * Checks the stream writer and reader against exact bytes and against each other, over memory
 * streams and over a test stream that cannot seek. A round trip writes through an SStreamPair,
 * compares the stream's bytes, rewinds and reads the values back; other cases feed handmade bytes
 * to a reader through ReaderOver. Reads and writes return the number of bytes moved rather than
 * success, so the failure cases look at short counts, at outputs kept or emptied, and at the
 * logged message. Writer and reader share the stream's single position, which is why a rewind
 * comes between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra
{
namespace
{
using Bytes = std::vector<uint8_t>;

// A C string must not quietly pick the bool overload and write one byte.
template <typename TWriter>
constexpr bool WRITES_C_STRING = requires(TWriter& writer)
{
    writer.Write("text");
};
// A pointer converts to bool by a built-in conversion, which overload resolution prefers to the
// user-defined one to std::string. The build therefore fails as soon as such a call compiles at
// all.
static_assert(!WRITES_C_STRING<IStreamWriter>);

struct SStreamPair
{
    // Declared before m_Writer, whose initialiser uses it.
    std::shared_ptr<IStream> m_Stream = MemoryStream::Create("values");
    std::shared_ptr<IStreamWriter> m_Writer = StreamWriter::Create(m_Stream);

    // Moves the position that m_Writer uses as well, so writing is over once this has been called.
    std::shared_ptr<IStreamReader> Rewind()
    {
        m_Stream->Seek(0, SEEK_ORIGIN_BEGIN);
        return StreamReader::Create(m_Stream);
    }
};

// The name appears in the log messages, so cases that look for a message pass one of their own.
std::shared_ptr<IStreamReader> ReaderOver(const Bytes& bytes, const char* name = "input")
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, name));
}

TEST(StreamWriter, WritesFixedWidthValuesLittleEndian)
{
    SStreamPair pair;
    IStreamWriter& w = *pair.m_Writer;
    // The casts in these calls choose the overload and with it the width; the returned count
    // confirms the choice.
    EXPECT_EQ(w.Write(true), 1u);
    EXPECT_EQ(w.Write(char('A')), 1u);
    EXPECT_EQ(w.Write(static_cast<unsigned char>(0xFE)), 1u);
    EXPECT_EQ(w.Write(static_cast<signed char>(-2)), 1u);
    EXPECT_EQ(w.Write(uint16_t(0x1234)), 2u);
    EXPECT_EQ(w.Write(int16_t(-2)), 2u);
    EXPECT_EQ(w.Write(int32_t(-2)), 4u);
    EXPECT_EQ(w.Write(uint32_t(0x11223344)), 4u);
    EXPECT_EQ(w.Write(1.0f), 4u);
    EXPECT_EQ(w.Write(uint64_t(0x0102030405060708ull)), 8u);
    EXPECT_EQ(w.Write(int64_t(-1)), 8u);

    // 36 bytes, lowest byte first: 0x1234 is 34 12, and 1.0f, whose bits are 0x3F800000, is 00 00
    // 80 3F. Nothing is padded between the values.
    const Bytes expected = {0x01, 0x41, 0xFE, 0xFE, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,
                            0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x80, 0x3F, 0x08, 0x07, 0x06, 0x05,
                            0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(::Tovra::Test::BytesOf(*pair.m_Stream), expected);

    std::shared_ptr<IStreamReader> r = pair.Rewind();
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    signed char sc = 0;
    uint16_t u16 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float f = 0;
    uint64_t u64 = 0;
    int64_t i64 = 0;
    EXPECT_EQ(r->Read(b) + r->Read(c) + r->Read(uc) + r->Read(sc) + r->Read(u16) + r->Read(i16) +
                  r->Read(i32) + r->Read(u32) + r->Read(f) + r->Read(u64) + r->Read(i64),
              expected.size());
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 0xFE);
    EXPECT_EQ(sc, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x11223344u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(i64, -1);
    EXPECT_TRUE(r->AtEnd());
}

TEST(StreamReader, ShortFixedWidthReadReportsTheBytesAndKeepsTheValue)
{
    std::shared_ptr<IStreamReader> reader = ReaderOver({0x01, 0x02, 0x03});
    uint32_t value = 0xDEADBEEF;
    // The three bytes are consumed although the value is not assigned, so the next read finds the
    // stream at its end and returns 0.
    EXPECT_EQ(reader->Read(value), 3u);
    EXPECT_EQ(value, 0xDEADBEEFu);

    uint64_t wide = 7;
    EXPECT_EQ(reader->Read(wide), 0u);
    EXPECT_EQ(wide, 7u);
}

TEST(StreamWriter, WritesStringsInBothLengthForms)
{
    const struct
    {
        std::string m_Text;
        // Four bytes of length and then the characters, without a terminator. The compact form
        // spends a single byte on a length this small.
        Bytes m_Prefixed;
        Bytes m_Compact;
    } cases[] = {
        {"", {0, 0, 0, 0}, {0x00}},
        {"abc", {3, 0, 0, 0, 'a', 'b', 'c'}, {0x03, 'a', 'b', 'c'}},
    };
    for (const auto& entry : cases)
    {
        SStreamPair prefixed;
        EXPECT_EQ(prefixed.m_Writer->Write(entry.m_Text), entry.m_Prefixed.size());
        EXPECT_EQ(::Tovra::Test::BytesOf(*prefixed.m_Stream), entry.m_Prefixed);

        SStreamPair compact;
        EXPECT_EQ(compact.m_Writer->WriteCompactString(entry.m_Text), entry.m_Compact.size());
        EXPECT_EQ(::Tovra::Test::BytesOf(*compact.m_Stream), entry.m_Compact);
    }
}

TEST(StreamReader, StringsRoundTripAcrossLengthWidths)
{
    // 0x7F and 0x80 lie on either side of what seven bits can count, 0x4000 is the first length
    // that needs fifteen, and 1023 to 1025 straddle 1024.
    for (size_t length : {size_t(0), size_t(1), size_t(0x7F), size_t(0x80), size_t(1023), size_t(1024),
                          size_t(1025), size_t(0x4000), size_t(70000)})
    {
        std::string text(length, '\0');
        // The letters repeat every 26 characters, which does not divide 1024, so a block of that
        // size lost or read twice would shift the text and be seen.
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % 26);

        SStreamPair pair;
        // Both forms go into one stream back to back, so the second read succeeds only if the
        // first took exactly its own bytes.
        const uint32_t prefixedSize = pair.m_Writer->Write(text);
        const uint32_t compactSize = pair.m_Writer->WriteCompactString(text);
        EXPECT_EQ(prefixedSize, 4 + length);

        std::shared_ptr<IStreamReader> reader = pair.Rewind();
        std::string prefixed;
        std::string compact;
        EXPECT_EQ(reader->Read(prefixed), prefixedSize);
        EXPECT_EQ(reader->ReadCompactString(compact), compactSize);
        EXPECT_EQ(prefixed, text);
        EXPECT_EQ(compact, text);
    }
}

TEST(StreamReader, StringWithoutItsLengthFailsAndSaysSo)
{
    ::Tovra::Test::CLogCapture log;
    std::shared_ptr<IStreamReader> reader = ReaderOver({0x05, 0x00}, "short");
    std::string text = "old";
    // Only two of the four length bytes are there. They are counted as read, and the old text is
    // cleared.
    EXPECT_EQ(reader->Read(text), 2u);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(log.Contains("Failed to read string length from short stream."));
}

TEST(StreamReader, LengthBeyondTheDataKeepsWhatArrivedAndReportsShortCount)
{
    ::Tovra::Test::CLogCapture log;
    std::shared_ptr<IStreamReader> reader = ReaderOver({10, 0, 0, 0, 'a', 'b'}, "cut");
    std::string text;
    EXPECT_EQ(reader->Read(text), 6u); // below 4 + 10
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(log.Contains("Failed to read string from cut stream."));
}

TEST(StreamReader, ImplausibleLengthDoesNotReserveMemory)
{
    ::Tovra::Test::CLogCapture log;
    std::shared_ptr<IStreamReader> reader = ReaderOver({0xFF, 0xFF, 0xFF, 0xFF, 'x', 'y', 'z'});
    std::string text;
    // The length claims about 4 GB, but only the 4 length bytes and 3 characters exist. The
    // capacity checked below shows that memory follows the data that arrives and not the length.
    EXPECT_EQ(reader->Read(text), 7u);
    EXPECT_EQ(text, "xyz");
    EXPECT_LT(text.capacity(), 4096u);

    std::shared_ptr<IStreamReader> compact = ReaderOver({0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 'q'});
    // Five bytes of length and the one character that follows.
    EXPECT_EQ(compact->ReadCompactString(text), 6u);
    EXPECT_EQ(text, "q");
    EXPECT_LT(text.capacity(), 4096u);
}

TEST(StreamReader, BrokenCompactLengthIsAFailureNotAnEmptyString)
{
    // An empty stream, then lengths that are invalid or cut off.
    const std::vector<Bytes> broken = {{}, {0xF8, 'a'}, {0xFF}, {0xC0, 0x00}};
    for (const Bytes& bytes : broken)
    {
        ::Tovra::Test::CLogCapture log;
        std::shared_ptr<IStreamReader> reader = ReaderOver(bytes, "compact");
        std::string text = "old";
        // An empty string in this form still takes one byte, so 0 can only mean failure. The bytes
        // of a broken length are not counted here, unlike those of a cut four-byte length in Read.
        EXPECT_EQ(reader->ReadCompactString(text), 0u);
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(log.Contains("Failed to read string length from compact stream."));
    }
}

TEST(StreamReader, GuidIsItsTwentyBytes)
{
    NILO_GUID guid;
    guid.Data1 = 0x11223344;
    guid.Data2 = 0x5566;
    guid.Data3 = 0x7788;
    for (uint8_t i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(0xA0 + i);
    guid.Instance = 0x01020304;

    SStreamPair pair;
    EXPECT_EQ(pair.m_Writer->Write(guid), 20u);
    // 4 + 2 + 2 + 8 + 4 bytes: the numbers go lowest byte first, Data4 keeps its order, and
    // Instance closes the row.
    const Bytes expected = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0xA0, 0xA1,
                            0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(::Tovra::Test::BytesOf(*pair.m_Stream), expected);

    NILO_GUID back;
    EXPECT_EQ(pair.Rewind()->Read(back), 20u);
    EXPECT_TRUE(back == guid);

    NILO_GUID untouched;
    // One byte short: all 19 are consumed, yet the GUID stays as constructed and is not filled in
    // part.
    EXPECT_EQ(ReaderOver(Bytes(19, 0xAB))->Read(untouched), 19u);
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST(StreamWriter, WriteTextWritesOnlyTheCharacters)
{
    SStreamPair pair;
    EXPECT_EQ(pair.m_Writer->WriteText("ab"), 2u);
    EXPECT_EQ(pair.m_Writer->WriteText(std::string("c\r\n")), 3u);
    // The cast selects the overload for C strings; null writes nothing.
    EXPECT_EQ(pair.m_Writer->WriteText(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(::Tovra::Test::BytesOf(*pair.m_Stream), (Bytes{'a', 'b', 'c', '\r', '\n'}));
}

TEST(StreamWriter, WriteAtPosPatchesAndRestoresThePosition)
{
    SStreamPair pair;
    pair.m_Writer->Write(uint32_t(0));
    pair.m_Writer->Write(uint16_t(0xFFFF));
    const uint8_t patch[] = {0xAA, 0xBB};
    // The arguments are data, size and position: two bytes go to offset 1 of the six, and the
    // position then returns to 6, so later writes still append.
    EXPECT_EQ(pair.m_Writer->WriteAtPos(patch, 2, 1), 2u);
    EXPECT_EQ(pair.m_Stream->Tell(), 6u);
    EXPECT_EQ(::Tovra::Test::BytesOf(*pair.m_Stream), (Bytes{0x00, 0xAA, 0xBB, 0x00, 0xFF, 0xFF}));
}

TEST(StreamWriter, WriteAtPosRefusesAStreamThatCannotSeek)
{
    ::Tovra::Test::CLogCapture log;
    auto stream = std::make_shared<::Tovra::Test::CForwardOnlyStream>();
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream);
    const uint8_t patch[] = {1, 2, 3};
    EXPECT_EQ(writer->WriteAtPos(patch, 3, 0), 0u);
    // The refusal comes before a byte is written; otherwise the patch would land at the current
    // position instead of the one asked for.
    EXPECT_TRUE(stream->m_Written.empty());
    EXPECT_TRUE(log.Contains("forward: Failed to write at position. Stream is not seekable."));
}

TEST(StreamWriter, WriteAtPosPastTheEndOfAFixedStreamFailsTheSeek)
{
    ::Tovra::Test::CLogCapture log;
    // Null data with a size of 4 makes a stream of four bytes, and position 10 lies beyond its
    // end.
    std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(nullptr, 4, true, false, "fixed");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream);
    const uint8_t patch[] = {1};
    EXPECT_EQ(writer->WriteAtPos(patch, 1, 10), 0u);
    EXPECT_TRUE(log.Contains("fixed: Failed to write at position. Seek failed."));
}

TEST(StreamReader, SkipOnForwardOnlyStreamStopsAtTheEnd)
{
    auto stream = std::make_shared<::Tovra::Test::CForwardOnlyStream>(Bytes(5000, 7));
    std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream);
    // Without seeking the bytes have to be read and thrown away, so the count is what was really
    // there and not the 10000 asked for.
    EXPECT_EQ(reader->Skip(10000), 5000u);
    EXPECT_TRUE(reader->AtEnd());
}

TEST(StreamReader, SkipOnSeekableStreamSeeksOrFails)
{
    std::shared_ptr<IStreamReader> reader = ReaderOver(Bytes(10, 1));
    EXPECT_EQ(reader->Skip(4), 4u);
    EXPECT_EQ(reader->GetStream()->Tell(), 4u);
    // Six bytes remain, so skipping seven fails as a whole: it returns 0 and the position stays at
    // 4, where the forward-only stream would go as far as it can.
    EXPECT_EQ(reader->Skip(7), 0u);
    EXPECT_EQ(reader->GetStream()->Tell(), 4u);
}

TEST(StreamReader, ReadToEndTakesTheRestInChunks)
{
    Bytes bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>('0' + i % 10);
    std::shared_ptr<IStreamReader> reader = ReaderOver(bytes);
    // Starts inside the data, so the rest is 3000 - 10 = 2990 bytes, and it replaces the old text
    // instead of being appended to it.
    reader->Skip(10);
    std::string rest = "old";
    EXPECT_EQ(reader->ReadToEnd(rest), 2990u);
    EXPECT_EQ(rest, std::string(bytes.begin() + 10, bytes.end()));
}

TEST(StreamReader, FactoriesRefuseAnEmptyStreamAndCloseOnlyWhenAsked)
{
    EXPECT_EQ(StreamReader::Create(nullptr), nullptr);
    EXPECT_EQ(StreamWriter::Create(nullptr), nullptr);

    auto closing = std::make_shared<::Tovra::Test::CForwardOnlyStream>();
    auto keeping = std::make_shared<::Tovra::Test::CForwardOnlyStream>();
    {
        // The second argument decides whether the stream is closed when its reader or writer is
        // destroyed.
        std::shared_ptr<IStreamReader> reader = StreamReader::Create(closing, true);
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(keeping, false);
        EXPECT_EQ(reader->GetSelf(), reader);
        EXPECT_EQ(writer->GetSelf(), writer);
        EXPECT_EQ(reader->GetStream(), closing);
    }
    // Checked after the block, since the close comes with the reader's destruction. The test's own
    // pointers keep both streams alive to be asked.
    EXPECT_EQ(closing->m_CloseCount, 1);
    EXPECT_EQ(keeping->m_CloseCount, 0);
}
} // namespace
} // namespace Tovra
