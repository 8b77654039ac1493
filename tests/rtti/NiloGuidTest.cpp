#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// The reading of identifier texts as the engine did it through strtoll, kept as the reference the
// hand-written reader must agree with on every text.
NILO_GUID ParseGuidWithStrtoll(const char* text)
{
    auto number = [](const char* at)
    {
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(at, &end, 10);
        if (end == at)
            return 0;
        return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    };
    if (text == nullptr)
        return kNullGuid;
    int32_t numbers[11];
    const char* position = text;
    for (int i = 0; i < 11; ++i)
    {
        numbers[i] = number(position);
        if (i == 10)
            break;
        const char* colon = std::strchr(position, ':');
        if (colon == nullptr)
            return kNullGuid;
        position = colon + 1;
    }
    NILO_GUID guid;
    guid.Data1 = static_cast<uint32_t>(numbers[0]);
    guid.Data2 = static_cast<uint16_t>(numbers[1]);
    guid.Data3 = static_cast<uint16_t>(numbers[2]);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(numbers[3 + i]);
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

TEST(NiloGuid, TextReaderAcceptsAndRefusesWhatTheStrtollReaderDid)
{
    const char* const forms[] = {
        "-1:2:3:4:5:6:7:8:9:10:11",
        "+1:+2:-3:4:5:6:7:8:9:10:+11",
        "  \t\n1:\v2:\f3:\r4:5:6:7:8:9:10:11",
        "1 :2x:3.5:4e2:5:6:7:8:9:10:11",
        "-:+:- 1:+-2:--3:4:5:6:7:8:9",
        "::::::::::",
        ":::::::::",
        "1:2:3:4:5:6:7:8:9:10:11:12:13",
        "2147483647:2147483648:-2147483648:-2147483649:4294967296:99999999999999999999:0:0:0:0:0",
        "-99999999999999999999999999:0:0:0:0:0:0:0:0:0:-0",
        "0000000000000000000000000000012:007:0:0:0:0:0:0:0:0:0",
        "65535:65536:131071:255:256:511:-1:-255:-256:1000:70000",
        "a:b:c:d:e:f:g:h:i:j:k",
        "\x85"
        "1:\xA0"
        "2:3:4:5:6:7:8:9:10:11",
        "1:2:3:4:5:6:7:8:9:10:11\n",
        // At the edges of the writer's form: ten digits at both ends of the range, one past them, eleven
        // digits of leading zeros, a sign or a number missing, something after a number but before its colon.
        "2147483647:-2147483648:0:-0:0000000000:0000000012:00000000012:1:2:3:4",
        "2147483648:0:0:0:0:0:0:0:0:0:0",
        "-2147483649:0:0:0:0:0:0:0:0:0:0",
        "4294967295:-4294967295:9999999999:1:2:3:4:5:6:7:8",
        // Content written by other tools: the first number unsigned, past the range; the last one too.
        "3735928559:40:0:0:0:0:0:0:0:0:5",
        "1:2:3:4:5:6:7:8:9:10:4294967295",
        "-3000000000:2:3:4:5:6:7:8:9:10:-9999999999",
        "1:2:3:4:5:6:7:8:9:10:11x",
        "1::3:4:5:6:7:8:9:10:11",
        "-:2:3:4:5:6:7:8:9:10:11",
        "1:2:3:4:5:6:7:8:9:10:-",
        "1:2:3:4:5:6:7:8:9:10: 11",
        "1:2:3:4:5-:6:7:8:9:10:11",
        "",
        " ",
        "12345",
    };
    for (const char* form : forms)
    {
        const NILO_GUID parsed = ParseGuid(form);
        const NILO_GUID reference = ParseGuidWithStrtoll(form);
        EXPECT_EQ(std::memcmp(&parsed, &reference, sizeof(NILO_GUID)), 0) << form;
    }
    // Texts as the writer makes them, every range of the first number included (ten digits, either sign).
    std::mt19937 writer(33);
    for (int i = 0; i < 5000; ++i)
    {
        NILO_GUID guid = NewNiloGuid();
        if (i < 4)
            guid.Data1 = std::array<uint32_t, 4>{0x7FFFFFFFu, 0x80000000u, 0u, 0xFFFFFFFFu}[i];
        else
            guid.Data1 = static_cast<uint32_t>(writer());
        const std::string text = GuidToString(guid);
        const NILO_GUID parsed = ParseGuid(text.c_str());
        const NILO_GUID reference = ParseGuidWithStrtoll(text.c_str());
        ASSERT_EQ(std::memcmp(&parsed, &reference, sizeof(NILO_GUID)), 0) << text;
        ASSERT_EQ(std::memcmp(&parsed, &guid, 16), 0) << text;
    }
    // Random texts over the characters that matter.
    const char alphabet[] = "0123456789:: -+\t9x";
    std::mt19937 random(27);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text(random() % 60, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        const NILO_GUID parsed = ParseGuid(text.c_str());
        const NILO_GUID reference = ParseGuidWithStrtoll(text.c_str());
        ASSERT_EQ(std::memcmp(&parsed, &reference, sizeof(NILO_GUID)), 0) << text;
    }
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

namespace
{
// The 16 bytes an identifier is made of, as one sortable value (the instance word is 0 in every new one).
std::array<uint8_t, 16> GuidBytes(const NILO_GUID& guid)
{
    std::array<uint8_t, 16> bytes;
    std::memcpy(bytes.data(), &guid, 16);
    return bytes;
}

size_t CountDistinct(std::vector<std::array<uint8_t, 16>> all)
{
    std::sort(all.begin(), all.end());
    return static_cast<size_t>(std::unique(all.begin(), all.end()) - all.begin());
}
} // namespace

// Threads each draw from a generator of their own: none may repeat another's identifiers or its own, and the
// bytes must look random in every bit (a counter showing through, or halves left unmixed, fails here), and
// read back from their text as they were.
TEST(NiloGuid, IdentifiersOfManyThreadsAreDistinctRandomAndKeepTheirTextForm)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 25000;
    std::vector<std::vector<std::array<uint8_t, 16>>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&drawn, t]
            {
                for (int i = 0; i < kEach; ++i)
                {
                    const NILO_GUID guid = NewNiloGuid();
                    if (guid.Instance != 0 || guid.IsEmpty())
                        return;
                    drawn[t].push_back(GuidBytes(guid));
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::array<uint8_t, 16>> all;
    for (const auto& one : drawn)
    {
        ASSERT_EQ(one.size(), static_cast<size_t>(kEach)) << "an empty identifier or an instance word";
        all.insert(all.end(), one.begin(), one.end());
    }
    EXPECT_EQ(CountDistinct(all), all.size());

    // Each of the 128 bits is set in about half of them: 200,000 draws put a fair bit within 0.5 % of half
    // (over ten standard deviations), a biased one far outside.
    for (int bit = 0; bit < 128; ++bit)
    {
        size_t set = 0;
        for (const auto& bytes : all)
            set += (bytes[bit / 8] >> (bit % 8)) & 1;
        const double share = static_cast<double>(set) / static_cast<double>(all.size());
        EXPECT_NEAR(share, 0.5, 0.005) << "bit " << bit;
    }

    // The text is eleven numbers (Data1 signed, the rest in their own ranges) and reads back the same.
    for (size_t i = 0; i < all.size(); i += 997)
    {
        NILO_GUID guid;
        std::memcpy(static_cast<void*>(&guid), all[i].data(), 16);
        const std::string text = GuidToString(guid);
        char expected[160];
        std::snprintf(expected, sizeof expected, "%d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u",
                      static_cast<int32_t>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                      guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(ParseGuid(text.c_str()), guid) << text;
    }
}

// A forked child starts with a copy of its parent's generator; drawing on from that copy would give the
// child the very identifiers the parent makes next, and their files would collide.
TEST(NiloGuid, AForkedChildDrawsIdentifiersOfItsOwn)
{
    constexpr int kEach = 2000;
    NewNiloGuid(); // the generator of this thread is seeded before the fork
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeEnds[0]);
        for (int i = 0; i < kEach; ++i)
        {
            const NILO_GUID guid = NewNiloGuid();
            if (write(pipeEnds[1], &guid, 16) != 16)
                _exit(2);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::vector<std::array<uint8_t, 16>> all;
    for (int i = 0; i < kEach; ++i)
        all.push_back(GuidBytes(NewNiloGuid()));
    std::array<uint8_t, 16> bytes;
    size_t fromChild = 0;
    for (;;)
    {
        size_t got = 0;
        while (got < bytes.size())
        {
            const ssize_t now = read(pipeEnds[0], bytes.data() + got, bytes.size() - got);
            if (now <= 0)
                break;
            got += static_cast<size_t>(now);
        }
        if (got < bytes.size())
            break;
        all.push_back(bytes);
        ++fromChild;
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(fromChild, static_cast<size_t>(kEach));
    EXPECT_EQ(CountDistinct(all), all.size());
}
} // namespace Tovra::RttiTest
