#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"

namespace Tovra::RttiTest
{
namespace
{
NILO_GUID Sample()
{
    NILO_GUID guid;
    guid.Data1 = 0xFFFFFFFFu;
    guid.Data2 = 2;
    guid.Data3 = 3;
    for (int i = 0; i < 8; ++i)
    {
        guid.Data4[i] = static_cast<uint8_t>(4 + i);
    }
    return guid;
}
} // namespace

TEST(NiloGuid, TextFormIsElevenNumbersWithoutTheInstanceWord)
{
    NILO_GUID guid = Sample();
    guid.Instance = 7;
    EXPECT_EQ(GuidToString(guid), "-1:2:3:4:5:6:7:8:9:10:11");
    const NILO_GUID parsed = ParseGuid("-1:2:3:4:5:6:7:8:9:10:11");
    EXPECT_EQ(parsed.Data1, 0xFFFFFFFFu);
    EXPECT_EQ(parsed.Instance, 0u);
    EXPECT_EQ(std::memcmp(&parsed, &guid, 16), 0);
}

TEST(NiloGuid, ParsingKeepsLowBitsAndRefusesTooFewFields)
{
    struct SCase
    {
        const char* m_Text;
        const char* m_Expected;
    };
    const SCase cases[] = {
        {"1:70000:3:300:5:6:7:8:9:10:11", "1:4464:3:44:5:6:7:8:9:10:11"},
        {"1:2:3:4:5:6:7:8:9:10:", "1:2:3:4:5:6:7:8:9:10:0"},
        {"1:2:3:4:5:6:7:8:9:10", "0:0:0:0:0:0:0:0:0:0:0"},
        {"", "0:0:0:0:0:0:0:0:0:0:0"},
        {" 5:x:3:4:5:6:7:8:9:10:11 tail", "5:0:3:4:5:6:7:8:9:10:11"},
        {"99999999999:0:0:0:0:0:0:0:0:0:0", "2147483647:0:0:0:0:0:0:0:0:0:0"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(GuidToString(ParseGuid(c.m_Text)), c.m_Expected) << c.m_Text;
    }
    EXPECT_TRUE(ParseGuid(nullptr).IsEmpty());
}

TEST(NiloGuid, OrdersByMemoryAndHashesWithoutTheInstanceWord)
{
    NILO_GUID a = Sample();
    NILO_GUID b = a;
    b.Instance = 1;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_NE(a, b);
    EXPECT_EQ(HashNiloGuid(a), HashNiloGuid(b));
    // Data1 ^ ((Data2 << 16) | Data3) ^ ((Data4[2] << 24) | Data4[7])
    EXPECT_EQ(HashNiloGuid(a), 0xFFFFFFFFu ^ 0x00020003u ^ ((6u << 24) | 11u));
    NILO_GUID c = a;
    c.Data1 = 0x01000000u;
    NILO_GUID d = a;
    d.Data1 = 0x00000002u;
    // Memory order, not numeric order: the low byte of Data1 comes first.
    EXPECT_TRUE(c < d);
}

TEST(NiloGuid, StreamFormIsTheTwentyBytes)
{
    NILO_GUID guid = Sample();
    guid.Instance = 0x01020304u;
    auto stream = MemoryStream::Create();
    auto writer = StreamWriter::Create(stream, false);
    EXPECT_EQ(WriteGuid(*writer, guid), 20u);
    ASSERT_EQ(stream->GetSize(), 20u);
    const unsigned char expected[20] = {0xFF, 0xFF, 0xFF, 0xFF, 2,  0,  3, 0, 4, 5,
                                        6,    7,    8,    9,    10, 11, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(stream->GetData(), expected, 20), 0);
    stream->Seek(0, 0);
    auto reader = StreamReader::Create(stream, false);
    NILO_GUID back;
    EXPECT_EQ(ReadGuid(*reader, back), 20u);
    EXPECT_EQ(back, guid);
}

TEST(NiloGuid, GeneratedIdentifiersAreFreshAndNeverEmpty)
{
    const NILO_GUID first = NewNiloGuid();
    const NILO_GUID second = NewNiloGuid();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.Instance, 0u);
}
} // namespace Tovra::RttiTest
