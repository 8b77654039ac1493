/*
 * Checks which conversions a CVariantImpl offers, what they give and what a refused one leaves
 * behind, then the text and list editing of CVectorValue and CSimpleValue. A variant is built on a
 * pointer to a local, and its Get calls write to an out parameter and return whether the type
 * offers that conversion. Several out parameters therefore start at a value the conversion would
 * not give, which shows both a skipped write and an unwanted one.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Include/RTTI/Value.h"
#include "Include/RTTI/Variant.h"

namespace Tovra::RttiTest
{
TEST(Variant, IntegerConversionsFollowTheTable)
{
    // 300 is 0x12C and its low byte 0x2C is 44: narrowing to either 8-bit type keeps the low byte
    // and still reports success.
    int32_t three00 = 300;
    CVariantImpl<int32_t> number(&three00);
    uint8_t byte = 0;
    int8_t character = 0;
    int64_t wide = 0;
    std::string text;
    bool flag = false;
    EXPECT_TRUE(number.GetByte(byte));
    EXPECT_EQ(byte, 44);
    EXPECT_TRUE(number.GetChar(character));
    EXPECT_EQ(character, 44);
    EXPECT_TRUE(number.GetString(text));
    EXPECT_EQ(text, "300");
    EXPECT_TRUE(number.GetBool(flag));
    EXPECT_TRUE(flag);
    vec2 point{1.0f, 1.0f};
    EXPECT_FALSE(number.GetVec2(point));
    EXPECT_EQ(point.x, 1.0f);

    // The sign is extended on widening, so -1 becomes 64 one bits and not 4294967295.
    int32_t minusOne = -1;
    CVariantImpl<int32_t> negative(&minusOne);
    uint64_t unsignedWide = 0;
    EXPECT_TRUE(negative.GetUInt64(unsignedWide));
    EXPECT_EQ(unsignedWide, 0xFFFFFFFFFFFFFFFFull);

    // The same 32 one bits give -1 as int32_t and as text, while int64_t and double keep the
    // unsigned value 4294967295.
    uint32_t allOnes = 4294967295u;
    CVariantImpl<uint32_t> big(&allOnes);
    int32_t signedValue = 0;
    double real = 0.0;
    EXPECT_TRUE(big.GetInt32(signedValue));
    EXPECT_EQ(signedValue, -1);
    EXPECT_TRUE(big.GetInt64(wide));
    EXPECT_EQ(wide, 4294967295ll);
    EXPECT_TRUE(big.GetDouble(real));
    EXPECT_EQ(real, 4294967295.0);
    EXPECT_TRUE(big.GetString(text));
    EXPECT_EQ(text, "-1");
}

TEST(Variant, BoolGivesOnlyBoolAndText)
{
    bool value = true;
    CVariantImpl<bool> variant(&value);
    // 77 must survive: a refused conversion returns false and leaves the output alone.
    int32_t number = 77;
    EXPECT_FALSE(variant.GetInt32(number));
    EXPECT_EQ(number, 77);
    std::string text;
    EXPECT_TRUE(variant.GetString(text));
    EXPECT_EQ(text, "1");
}

TEST(Variant, FloatTruncatesTowardZeroAndGuardsItsRange)
{
    struct SCase
    {
        float m_Value;
        int32_t m_Int;
        uint32_t m_UInt;
        int64_t m_Int64;
        bool m_Bool;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values lose their fraction, and those out of range stop at the nearest bound:
    // 3000000000 gives 2147483647 as int32_t but fits uint32_t. As uint32_t, -2.7 wraps to
    // 0xFFFFFFFE, whereas -inf gives 0. NaN gives 0 as an integer yet true as a bool.
    const SCase cases[] = {
        {-2.7f, -2, 0xFFFFFFFEu, -2, true},
        {3.9f, 3, 3u, 3, true},
        {0.0f, 0, 0u, 0, false},
        {3000000000.0f, 2147483647, 3000000000u, 3000000000ll, true},
        {nan, 0, 0u, 0, true},
        {inf, 2147483647, 0xFFFFFFFFu, std::numeric_limits<int64_t>::max(), true},
        {-inf, std::numeric_limits<int32_t>::min(), 0u, std::numeric_limits<int64_t>::min(), true},
        {1e30f, 2147483647, 0xFFFFFFFFu, std::numeric_limits<int64_t>::max(), true},
    };
    for (const SCase& c : cases)
    {
        float value = c.m_Value;
        CVariantImpl<float> variant(&value);
        int32_t asInt = 1;
        uint32_t asUInt = 1;
        int64_t asInt64 = 1;
        // Starts as the opposite of the expected answer, so a GetBool that wrote nothing would
        // fail the row.
        bool asBool = !c.m_Bool;
        EXPECT_TRUE(variant.GetInt32(asInt));
        EXPECT_TRUE(variant.GetUInt32(asUInt));
        EXPECT_TRUE(variant.GetInt64(asInt64));
        EXPECT_TRUE(variant.GetBool(asBool));
        EXPECT_EQ(asInt, c.m_Int) << c.m_Value;
        EXPECT_EQ(asUInt, c.m_UInt) << c.m_Value;
        EXPECT_EQ(asInt64, c.m_Int64) << c.m_Value;
        EXPECT_EQ(asBool, c.m_Bool) << c.m_Value;
    }
    double huge = 1e300;
    CVariantImpl<double> variant(&huge);
    uint64_t asUInt64 = 0;
    uint8_t asByte = 9;
    EXPECT_TRUE(variant.GetUInt64(asUInt64));
    EXPECT_EQ(asUInt64, std::numeric_limits<uint64_t>::max());
    EXPECT_TRUE(variant.GetByte(asByte));
    EXPECT_EQ(asByte, 0xFF);
}

TEST(Variant, StringParsesIntoEveryTypeButQuaternionAndBytes)
{
    std::string text = "3:4";
    // The variant views text, so each later assignment to text changes what this one variant
    // reads.
    CVariantImpl<std::string> variant(&text);
    vec2 point;
    EXPECT_TRUE(variant.GetVec2(point));
    EXPECT_EQ(point, (vec2{3.0f, 4.0f}));
    quaternion rotation{9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_FALSE(variant.GetQuaternion(rotation));
    EXPECT_EQ(rotation.x, 9.0f);
    uint8_t byte = 5;
    EXPECT_FALSE(variant.GetByte(byte));

    struct SBoolCase
    {
        const char* m_Text;
        bool m_Expected;
    };
    // Case does not matter for "TRUE". "yes" reads as false while GetBool still returns true: the
    // result says that the conversion exists, not that the word was recognised.
    for (const SBoolCase& c : {SBoolCase{"TRUE", true}, SBoolCase{"1", true}, SBoolCase{"yes", false}})
    {
        text = c.m_Text;
        bool value = !c.m_Expected;
        EXPECT_TRUE(variant.GetBool(value));
        EXPECT_EQ(value, c.m_Expected) << c.m_Text;
    }
    // A GUID takes eleven numbers, one each for Data1 to Data3 and eight for Data4, so the final
    // 11 lands in Data4[7].
    text = "1:2:3:4:5:6:7:8:9:10:11";
    base_reference_ptr reference;
    EXPECT_TRUE(variant.GetReference(reference));
    EXPECT_EQ(reference.GetId().Data1, 1u);
    EXPECT_EQ(reference.GetId().Data4[7], 11);
    text = "-42.5";
    int32_t number = 0;
    float real = 0.0f;
    EXPECT_TRUE(variant.GetInt32(number));
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(variant.GetFloat(real));
    EXPECT_EQ(real, -42.5f);
}

TEST(Variant, QuaternionOffersItselfOnly)
{
    quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    CVariantImpl<quaternion> variant(&rotation);
    std::string text = "kept";
    EXPECT_FALSE(variant.GetString(text));
    EXPECT_EQ(text, "kept");
    quaternion copy{};
    EXPECT_TRUE(variant.GetQuaternion(copy));
    EXPECT_EQ(copy, rotation);
}

TEST(Variant, CloneKeepsItsValueAfterTheViewedValueChanges)
{
    int32_t member = 5;
    CVariantImpl<int32_t> view(&member);
    // The clone holds its own copy of 5, while the view goes on reading member and sees 6.
    auto clone = view.Clone();
    member = 6;
    int32_t value = 0;
    EXPECT_TRUE(clone->GetInt32(value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(view.GetInt32(value));
    EXPECT_EQ(value, 6);
}

TEST(VectorValue, ListTextAndIndexCheckedEdits)
{
    CVectorValue<int32_t> values;
    values.FromString("1|2|3", 0);
    std::string text;
    values.ToString(text);
    EXPECT_EQ(text, "1|2|3");
    // FromString replaces the old list, and the empty piece between the bars adds no element: the
    // count is 2, not 3.
    values.FromString("7||8", 0);
    EXPECT_EQ(values.GetElementCount(), 2u);
    // With two elements the valid indices are 0 and 1. Insertion also accepts the count itself,
    // which appends: InsertDefault(3) is refused here and succeeds below, once "6" has made the
    // list three long.
    EXPECT_FALSE(values.MoveDown(1));
    EXPECT_FALSE(values.MoveUp(0));
    EXPECT_FALSE(values.RemoveAt(2));
    EXPECT_FALSE(values.SetElementFromString(2, "1"));
    EXPECT_FALSE(values.InsertDefault(3));
    EXPECT_FALSE(values.ElementToString(2, text));
    EXPECT_EQ(values.Get(), (std::vector<int32_t>{7, 8}));
    EXPECT_TRUE(values.InsertFromString(0, "6"));
    EXPECT_TRUE(values.InsertDefault(3));
    EXPECT_EQ(values.Get(), (std::vector<int32_t>{6, 7, 8, 0}));

    // Characters are written as their numbers, 'A' as 65, but this element type takes no text
    // back, neither appended nor as a whole list.
    CVectorValue<char> characters(std::vector<char>{'A', 'B'});
    characters.ToString(text);
    EXPECT_EQ(text, "65|66");
    EXPECT_FALSE(characters.AppendFromString("67"));
    EXPECT_FALSE(characters.FromString("1|2", 0));
}

TEST(SimpleValue, CloneCopiesAndTextRoundTrips)
{
    CSimpleValue<float> value;
    EXPECT_TRUE(value.FromString("2.5", 0));
    auto clone = value.Clone();
    value.FromString("1", 0);
    std::string text;
    clone->ToString(text);
    EXPECT_EQ(text, "2.5");
}
} // namespace Tovra::RttiTest
