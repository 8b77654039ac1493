/*
 * Checks that 64-bit integers, doubles, a vector of int64_t and a quaternion pass through the
 * reflected fields of CWideCounter without loss. One path saves an object with SaveObjects and
 * reads the bytes into a second object with LoadInto; the other carries each field as text from
 * FieldText to SetFieldText. The remaining tests fix the byte layout, what a read cut short does,
 * and how number text outside a type's range is clamped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/rtti/EventTestClasses.h"

namespace Tovra::RttiTest
{
// Counters too wide for 32 bits, a double that must come back bit for bit, and a rotation.
class CWideCounter : public CRttiClass
{
    // RegisterMembers is defined below without a visible declaration in the class: this macro
    // supplies it.
    TV_RTTI_CLASS(CWideCounter, CRttiClass)
public:
    const std::string& GetName() const override { return m_ObjectName; }
    void SetName(const std::string& name) override { m_ObjectName = name; }

    std::string m_ObjectName;
    int64_t m_Signed = 0;
    uint64_t m_Unsigned = 0;
    double m_Exact = 0.0;
    std::vector<int64_t> m_History;
    quaternion m_Turn;
};

TV_RTTI_IMPLEMENT(CWideCounter, 0)
bool CWideCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The tests look fields up by these names, so a renamed field must be renamed in their lists
    // as well.
    type->AddField(CreateField("", "Signed", &CWideCounter::m_Signed));
    type->AddField(CreateField("", "Unsigned", &CWideCounter::m_Unsigned));
    type->AddField(CreateField("", "Exact", &CWideCounter::m_Exact));
    type->AddField(CreateVectorField("", "History", &CWideCounter::m_History));
    type->AddField(CreateField("", "Turn", &CWideCounter::m_Turn));
    return true;
}

namespace
{
// Compares the bytes because == is too loose and too strict at once: it takes 0.0 and -0.0 as
// equal, and a NaN as different from itself.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Succeeds only when the loader accepts the stream, the object loads and the loader has noted no
// failure by then; the chain stops at the first step that fails.
bool LoadInto(const std::string& bytes, CRttiClass& object)
{
    CGameLoader loader;
    auto reader = StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true);
    return loader.InitLoader(reader) && object.Load(loader, nullptr) && !loader.HasFailed();
}

// The name must be that of a registered field, as the result of FindField is used directly. A
// failed conversion is reported with the name and the test goes on.
std::string FieldText(CRttiClass& object, const char* name)
{
    std::string text;
    EXPECT_TRUE(object.GetTypeInfo()->FindField(name)->ToString(&object, text)) << name;
    return text;
}

void SetFieldText(CRttiClass& object, const char* name, const std::string& text)
{
    EXPECT_TRUE(object.GetTypeInfo()->FindField(name)->SetFromString(&object, text.c_str(), 0)) << name;
}
} // namespace

TEST(WideFields, ValuesComeBackWholeFromTheObjectStreamAndFromText)
{
    // The smallest positive double, a subnormal: it becomes zero if either path rounds it away.
    constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
    // The rows hold values that 32 bits would damage: 4294967296 is 2^32, whose low 32 bits are
    // all zero, and 2^63 fits only the unsigned member.
    const struct
    {
        int64_t m_Signed;
        uint64_t m_Unsigned;
        double m_Exact;
    } cases[] = {
        {std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), 0.1},
        {std::numeric_limits<int64_t>::max(), uint64_t{1} << 63, -1e300},
        {-1, 4294967296u, kSmallest},
        {int64_t{1} << 40, 1, -2.5e-310},
        {-(int64_t{1} << 35) - 7, 123456789012345678u, 3.141592653589793},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.m_Signed) + " " + std::to_string(row.m_Unsigned));
        auto counter = MakeObject<CWideCounter>("counter");
        counter->m_Signed = row.m_Signed;
        counter->m_Unsigned = row.m_Unsigned;
        counter->m_Exact = row.m_Exact;
        // Halving comes before the negation because the smallest int64_t has no positive
        // counterpart: -2^63 / 2 is -2^62, and its negation 2^62 fits.
        counter->m_History = {row.m_Signed, -(row.m_Signed / 2), 0};
        counter->m_Turn = {0.5f, -0.25f, 0.125f, static_cast<float>(row.m_Exact)};

        auto loaded = MakeObject<CWideCounter>("loaded");
        ASSERT_TRUE(LoadInto(SaveObjects({counter.get()}), *loaded));
        EXPECT_EQ(loaded->m_Signed, row.m_Signed);
        EXPECT_EQ(loaded->m_Unsigned, row.m_Unsigned);
        EXPECT_TRUE(SameBits(loaded->m_Exact, row.m_Exact)) << loaded->m_Exact;
        EXPECT_EQ(loaded->m_History, counter->m_History);
        EXPECT_EQ(std::memcmp(&loaded->m_Turn, &counter->m_Turn, sizeof(quaternion)), 0);

        auto fromText = MakeObject<CWideCounter>("text");
        // Writer and parser are tested as a pair, so a double's text needs enough digits to give
        // back the same bits.
        for (const char* name : {"Signed", "Unsigned", "Exact", "History", "Turn"})
            SetFieldText(*fromText, name, FieldText(*counter, name));
        EXPECT_EQ(fromText->m_Signed, row.m_Signed);
        EXPECT_EQ(fromText->m_Unsigned, row.m_Unsigned);
        EXPECT_TRUE(SameBits(fromText->m_Exact, row.m_Exact)) << FieldText(*counter, "Exact");
        EXPECT_EQ(fromText->m_History, counter->m_History);
    }
}

TEST(WideFields, BinaryFormIsEightLittleEndianBytes)
{
    auto counter = MakeObject<CWideCounter>("counter");
    // Eight different bytes make the order visible: the lowest, 08, comes first.
    counter->m_Signed = 0x0102030405060708;
    counter->m_Exact = 1.0;
    const std::string bytes = SaveObjects({counter.get()});
    // Each value after its one-byte length.
    EXPECT_NE(bytes.find(std::string("\x08\x08\x07\x06\x05\x04\x03\x02\x01", 9)), std::string::npos);
    // 1.0 is 0x3FF0000000000000, so F0 3F ends the value. The explicit length 9 keeps the zero
    // bytes, at which the string would otherwise end.
    EXPECT_NE(bytes.find(std::string("\x08\x00\x00\x00\x00\x00\x00\xF0\x3F", 9)), std::string::npos);

    // A value cut short (four bytes where eight belong) leaves the member as it was.
    const std::string four("\x01\x02\x03\x04", 4);
    auto reader = StreamReader::Create(MemoryStream::CreateFromData(four.data(), 4, false, true), true);
    int64_t whole = 99;
    // The result is the number of bytes consumed, 4 and not 8, which is how a caller can notice
    // the short value.
    EXPECT_EQ(SValueCodec<int64_t>::Read(*reader, whole), 4u);
    EXPECT_EQ(whole, 99);
    // The first read used up all four bytes; without going back, the double would be read from the
    // end of the stream.
    ASSERT_TRUE(reader->GetStream()->Seek(0, SEEK_ORIGIN_BEGIN));
    double exact = 2.5;
    EXPECT_EQ(SValueCodec<double>::Read(*reader, exact), 4u);
    EXPECT_EQ(exact, 2.5);
}

TEST(WideFields, TextIsReadWithinTheTypesRange)
{
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr uint64_t kUMax = std::numeric_limits<uint64_t>::max();
    // Leading spaces and a plus sign are accepted, and reading stops at the first character that
    // is no digit. Text without a number gives 0. A value out of range takes the nearest bound, so
    // "-1" gives 0 when unsigned and does not wrap, and 9223372036854775808 is cut to the maximum
    // only when signed.
    const struct
    {
        const char* m_Text;
        int64_t m_Signed;
        uint64_t m_Unsigned;
    } cases[] = {
        {"  42", 42, 42},
        {"+7", 7, 7},
        {"12abc", 12, 12},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-1", -1, 0},
        {"-9223372036854775808", kMin, 0},
        {"-9223372036854775809", kMin, 0},
        {"9223372036854775807", kMax, 9223372036854775807u},
        {"9223372036854775808", kMax, 9223372036854775808u},
        {"18446744073709551615", kMax, kUMax},
        {"18446744073709551616", kMax, kUMax},
        {"999999999999999999999999999999", kMax, kUMax},
    };
    // One object serves all rows, so the empty text, which follows "12abc", must really write 0
    // over the 12 left there.
    auto counter = MakeObject<CWideCounter>("counter");
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Text);
        SetFieldText(*counter, "Signed", row.m_Text);
        SetFieldText(*counter, "Unsigned", row.m_Text);
        EXPECT_EQ(counter->m_Signed, row.m_Signed);
        EXPECT_EQ(counter->m_Unsigned, row.m_Unsigned);
    }
}
} // namespace Tovra::RttiTest
