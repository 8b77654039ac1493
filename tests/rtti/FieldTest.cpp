/*
 * Exercises reflected fields, mostly those of CLamp: text and binary forms, comparison with
 * defaults, flag bits, vector elements, references, editor properties, and the storage and
 * lifetime of field names. The fixture gives each test a fresh lamp and looks fields up by full
 * name; a test then changes the member and reads through the field, or the other way round. Binary
 * tests write into a rewound memory stream and read from it in the same order. The type info and
 * the object registry are shared between tests, so tests that need special fields build scratch
 * types or unattached fields.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/rtti/RttiTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::RttiTest
{
namespace
{
class FieldTest : public ::testing::Test
{
protected:
    std::shared_ptr<CClassField> Field(const char* fullName) const
    {
        // A wrong name is reported, but the null pointer is still returned and callers use it at
        // once, so the name must be one registered on CLamp, with its group in front where it has
        // one.
        auto field = CLamp::GetStaticTypeInfo()->FindField(fullName);
        EXPECT_TRUE(field) << fullName;
        return field;
    }
    std::string Text(const char* fullName) const
    {
        std::string text;
        Field(fullName)->ToString(m_Lamp.get(), text);
        return text;
    }

    // The test framework builds a new fixture object for each test, so this initializer runs again
    // and no test sees another's changes to the lamp.
    std::shared_ptr<CLamp> m_Lamp =
        std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "lamp"));
};

// Runs the callback once, before returning, so a lambda may capture the caller's locals by
// reference. The stream comes back holding the written bytes, while the writer is let go.
std::shared_ptr<IStream> WrittenStream(const std::function<void(IStreamWriter&)>& write)
{
    auto stream = MemoryStream::Create();
    auto writer = StreamWriter::Create(stream, false);
    write(*writer);
    // Without the rewind a reader would start at the end of the data and find nothing.
    stream->Seek(0, 0);
    return stream;
}
} // namespace

TEST_F(FieldTest, TextFormsReadAndWriteAsTheTablesGive)
{
    struct SCase
    {
        const char* m_Field;
        const char* m_Input;
        const char* m_Written;
    };
    // Numbers skip leading spaces and stop at the first character that does not fit, so "  42abc"
    // gives 42 and "nothing" gives 0. Mask is unsigned but uses signed text: "4000000000" is cut
    // to 2147483647, while "-294967296" stands for 4294967296 - 294967296 = 4000000000. Lists drop
    // empty parts, so "1|2||3|" becomes "1|2|3". An id with ten of its eleven parts or a position
    // with one number becomes all zeros.
    const SCase cases[] = {
        {"Brightness", "-12", "-12"},
        {"Brightness", "  42abc", "42"},
        {"Brightness", "nothing", "0"},
        {"Mask", "-1", "-1"},
        {"Mask", "4000000000", "2147483647"},
        {"Mask", "-294967296", "-294967296"},
        {"On", "TRUE", "1"},
        {"On", "yes", "0"},
        {"On", "1", "1"},
        {"Motion.Speed", "1.23456789", "1.23457"},
        {"Motion.Speed", "-0.5x", "-0.5"},
        {"Label", "a|b c", "a|b c"},
        {"Id", "-1:2:3:4:5:6:7:8:9:10:11", "-1:2:3:4:5:6:7:8:9:10:11"},
        {"Target", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Target", "1:2:3:4:5:6:7:8:9:10", "0:0:0:0:0:0:0:0:0:0:0"},
        {"Numbers", "1|2||3|", "1|2|3"},
        {"Numbers", "", ""},
        {"Names", "a||b|", "a|b"},
        {"Ids", "1:0:0:0:0:0:0:0:0:0:0|2:0:0:0:0:0:0:0:0:0:0", "1:0:0:0:0:0:0:0:0:0:0|2:0:0:0:0:0:0:0:0:0:0"},
        {"Position", "3:4", "3:4"},
        {"Position", "5", "0:0"},
        {"Tint", "0.5:1:0:1", "0.5:1:0:1"},
        {"Visible", "TRUE", "1"},
    };
    // The cases share one lamp, so a later input must overwrite what an earlier one left:
    // "nothing" has to turn 42 into 0, and "yes" has to turn On off again.
    for (const SCase& c : cases)
    {
        // Unreadable input is still accepted: the call answers true and the member takes its zero
        // value.
        EXPECT_TRUE(Field(c.m_Field)->SetFromString(m_Lamp.get(), c.m_Input, 0))
            << c.m_Field << " " << c.m_Input;
        EXPECT_EQ(Text(c.m_Field), c.m_Written) << c.m_Field << " " << c.m_Input;
    }
}

TEST_F(FieldTest, UnsignedAllOnesIsWrittenAsMinusOneAndReadsBack)
{
    m_Lamp->m_Mask = 4294967295u;
    EXPECT_EQ(Text("Mask"), "-1");
    // Cleared first, so that the check below cannot pass on the value set earlier.
    m_Lamp->m_Mask = 0;
    Field("Mask")->SetFromString(m_Lamp.get(), "-1", 0);
    EXPECT_EQ(m_Lamp->m_Mask, 4294967295u);
}

TEST_F(FieldTest, QuaternionIsWrittenAsFourNumbers)
{
    std::string text;
    EXPECT_TRUE(Field("Rotation")->SetFromString(m_Lamp.get(), "1:2:3:4", 0));
    EXPECT_TRUE(Field("Rotation")->ToString(m_Lamp.get(), text));
    EXPECT_EQ(text, "1:2:3:4");
}

TEST_F(FieldTest, ComparesWithTheClassDefault)
{
    // Nothing has been changed on the lamp yet, so these fields must all match the class default.
    for (const char* name :
         {"Brightness", "Mask", "On", "Motion.Speed", "Label", "Target", "Numbers", "Visible"})
    {
        EXPECT_TRUE(Field(name)->IsDefault(m_Lamp.get())) << name;
    }
    m_Lamp->m_Brightness = 4;
    m_Lamp->m_Label = "other";
    // One element of value zero still differs from the default, which is an empty list.
    m_Lamp->m_Numbers = {0};
    // NaN is unequal to everything, itself included, so the field must count as changed.
    m_Lamp->m_Speed = NAN;
    // Visible is bit 0x10000 of this word; the other bits are kept as they were.
    m_Lamp->SetBoolFields(m_Lamp->GetBoolFields() | 0x10000);
    for (const char* name : {"Brightness", "Label", "Numbers", "Motion.Speed", "Visible"})
    {
        EXPECT_FALSE(Field(name)->IsDefault(m_Lamp.get())) << name;
    }
    m_Lamp->m_Speed = 1.5f;
    // Negative zero equals positive zero in a float comparison, so it counts as the default
    // although its bits differ.
    m_Lamp->m_Angle = -0.0f;
    EXPECT_TRUE(Field("Motion.Speed")->IsDefault(m_Lamp.get()));
    EXPECT_TRUE(Field("Motion.Angle")->IsDefault(m_Lamp.get()));
    // The class default of a reference is the empty one, whatever the instance tag.
    m_Lamp->m_Target.SetIdAndInstance(kNullGuid, 3);
    EXPECT_FALSE(Field("Target")->IsDefault(m_Lamp.get()));
}

TEST_F(FieldTest, ComparesTwoObjectsOnlyThroughTheSameField)
{
    auto other =
        std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "o"));
    EXPECT_TRUE(Field("Brightness")->IsEqual(m_Lamp.get(), Field("Brightness").get(), other.get()));
    // Different fields are never equal here, even when both belong to the same class.
    EXPECT_FALSE(Field("Brightness")->IsEqual(m_Lamp.get(), Field("Mask").get(), other.get()));
    EXPECT_FALSE(Field("Brightness")->IsEqual(m_Lamp.get(), Field("Brightness").get(), nullptr));
    other->m_Brightness = 8;
    EXPECT_FALSE(Field("Brightness")->IsEqual(m_Lamp.get(), Field("Brightness").get(), other.get()));
    // Both lists are still empty at this point, yet the expected answer is false: IsEqual does not
    // report equality for this vector field, so it cannot be used to detect unchanged lists.
    EXPECT_FALSE(Field("Numbers")->IsEqual(m_Lamp.get(), Field("Numbers").get(), other.get()));
}

TEST_F(FieldTest, FlagFieldSetsAndClearsOnlyItsBit)
{
    auto field = Field("Visible");
    // Bit 0 is set beforehand as a neighbour to watch: setting Visible must give 0x1 | 0x10000 =
    // 0x10001, and clearing it must give 0x1 again.
    m_Lamp->SetBoolFields(0x1);
    field->SetFromString(m_Lamp.get(), "TRUE", 0);
    EXPECT_EQ(m_Lamp->GetBoolFields(), 0x10001u);
    // The word "on" is not read as true, so this clears the bit.
    field->SetFromString(m_Lamp.get(), "on", 0);
    EXPECT_EQ(m_Lamp->GetBoolFields(), 0x1u);
    EXPECT_EQ(field->GetFlags() & kFieldFlagBit, kFieldFlagBit);
    EXPECT_EQ(field->GetEditorKind(), 5);

    auto variant = field->CreateVariant(m_Lamp.get());
    m_Lamp->SetBoolFields(m_Lamp->GetBoolFields() | 0x10000);
    // The variant was made while the bit was clear, but its clone is taken while the bit is set.
    // The clone must keep true after the word is zeroed, so it holds its own value, while the
    // variant reads the lamp as it is at the time.
    auto clone = variant->Clone();
    m_Lamp->SetBoolFields(0);
    bool value = false;
    EXPECT_TRUE(clone->GetBool(value));
    EXPECT_TRUE(value);
    int32_t number = 7;
    EXPECT_TRUE(variant->GetInt32(number));
    EXPECT_EQ(number, 0);
}

TEST_F(FieldTest, FlagValueRingIsPerThread)
{
    auto field = Field("Visible");
    m_Lamp->SetBoolFields(0x10000);
    // A single bit has no address, so the pointer leads to a bool that holds a copy of the flag.
    void* mine = field->GetValueAddress(m_Lamp.get());
    void* theirs = nullptr;
    std::thread loader([&] { theirs = field->GetValueAddress(m_Lamp.get()); });
    // The join must come before the comparison, because the thread writes theirs through a
    // captured reference.
    loader.join();
    EXPECT_NE(mine, theirs);
    // The value handed to this thread must survive the other thread's request.
    EXPECT_TRUE(*static_cast<bool*>(mine));
}

TEST_F(FieldTest, BinaryFormsHaveTheirFixedSizes)
{
    m_Lamp->m_Brightness = -2;
    m_Lamp->m_Label = "abc";
    m_Lamp->m_Target.SetIdAndInstance(NewNiloGuid(), 9);
    m_Lamp->m_Targets.resize(3);
    m_Lamp->m_Tint = {0.5f, 1.0f, 0.0f, 0.999f};
    struct SCase
    {
        const char* m_Field;
        uint32_t m_Bytes;
    };
    // Sizes follow the element types: Targets takes 4 bytes of count plus 3 references of 20,
    // which is 64. Tint packs each of its four floats into one byte, Rotation keeps four full
    // floats, the three letters of Label cost one byte extra, and a flag field writes nothing
    // itself.
    const SCase cases[] = {{"Brightness", 4}, {"On", 1},   {"Label", 4},    {"Target", 20},
                           {"Targets", 64},   {"Tint", 4}, {"Rotation", 16}, {"Visible", 0}};
    for (const SCase& c : cases)
    {
        auto stream =
            WrittenStream([&](IStreamWriter& writer)
                          { EXPECT_EQ(Field(c.m_Field)->SaveBinary(m_Lamp.get(), writer), c.m_Bytes); });
        // The returned count is checked inside the callback and the real stream size here, so a
        // field that misreports what it wrote is caught.
        EXPECT_EQ(stream->GetSize(), c.m_Bytes) << c.m_Field;
    }
    auto stream =
        WrittenStream([&](IStreamWriter& writer) { Field("Brightness")->SaveBinary(m_Lamp.get(), writer); });
    // The bytes are those of -2 in 32 bits, lowest byte first.
    EXPECT_EQ(std::memcmp(stream->GetData(), "\xFE\xFF\xFF\xFF", 4), 0);
}

TEST_F(FieldTest, BinaryRoundTripKeepsValuesAndDropsCachedObjects)
{
    auto target =
        std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "t"));
    target->SetFlags(kObjectLive, true);
    // Registered so that the loaded reference, which holds just an id, can be resolved to this
    // object by lock.
    CObjectRegistry::Get().RegisterObject(target);
    m_Lamp->m_Target.Set(target);
    m_Lamp->m_Ids = {NewNiloGuid()};
    m_Lamp->m_Ids[0].Instance = 5;
    m_Lamp->m_Tint = {0.5f, 1.0f, 0.0f, 1.0f};
    m_Lamp->m_Names = {"one", "", "three"};
    auto stream = WrittenStream(
        [&](IStreamWriter& writer)
        {
            for (const char* name : {"Target", "Ids", "Tint", "Names"})
            {
                Field(name)->SaveBinary(m_Lamp.get(), writer);
            }
        });
    auto copy =
        std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "c"));
    // Gives the reference a different cached object beforehand; loading must drop it, or lock
    // could answer with the old lamp.
    copy->m_Target.Set(m_Lamp);
    auto reader = StreamReader::Create(stream, false);
    // The stream carries no field names here, so the fields must be loaded in the order in which
    // they were saved.
    for (const char* name : {"Target", "Ids", "Tint", "Names"})
    {
        EXPECT_GT(Field(name)->LoadBinary(copy.get(), *reader), 0u) << name;
    }
    EXPECT_EQ(copy->m_Target.GetId(), target->GetGuid());
    EXPECT_FALSE(copy->m_Target.HasCachedObject());
    EXPECT_EQ(copy->m_Target.lock(), target);
    ASSERT_EQ(copy->m_Ids.size(), 1u);
    EXPECT_EQ(copy->m_Ids[0].Instance, 5u);
    // Each colour channel is stored as a byte with the fraction cut off: 0.5 * 255 = 127.5 becomes
    // 127, so 0.5 does not come back exactly.
    EXPECT_FLOAT_EQ(copy->m_Tint.r, 127.0f / 255.0f);
    // The empty middle name survives in binary form, whereas the text form drops empty parts.
    EXPECT_EQ(copy->m_Names, m_Lamp->m_Names);
}

TEST_F(FieldTest, VectorLoadStopsWhereTheDataEndsWhateverTheCountClaims)
{
    auto stream = WrittenStream(
        [](IStreamWriter& writer)
        {
            // Claims 4294967280 elements although only two follow.
            writer.Write(static_cast<uint32_t>(0xFFFFFFF0u));
            writer.Write(static_cast<int32_t>(7));
            writer.Write(static_cast<int32_t>(8));
        });
    auto reader = StreamReader::Create(stream, false);
    // Four bytes of count and two elements of four bytes each make 12.
    EXPECT_EQ(Field("Numbers")->LoadBinary(m_Lamp.get(), *reader), 12u);
    EXPECT_EQ(m_Lamp->m_Numbers, (std::vector<int32_t>{7, 8}));
    // What the list made room for is bounded by the bytes, not by the count.
    EXPECT_LE(m_Lamp->m_Numbers.capacity(), 2u);
}

TEST_F(FieldTest, AVectorOfFixedSizeElementsIsReadIntoOneBlock)
{
    // Enough elements that a list growing step by step would need several blocks, so one
    // allocation shows that room was made up front.
    constexpr size_t kCount = 40;
    for (size_t i = 0; i < kCount; ++i)
    {
        m_Lamp->m_Numbers.push_back(static_cast<int32_t>(i));
        m_Lamp->m_Ids.push_back(NewNiloGuid());
        m_Lamp->m_Targets.emplace_back();
        m_Lamp->m_Targets.back().SetId(NewNiloGuid());
    }
    auto copy =
        std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "c"));
    for (const char* name : {"Numbers", "Ids", "Targets"})
    {
        auto stream =
            WrittenStream([&](IStreamWriter& writer) { Field(name)->SaveBinary(m_Lamp.get(), writer); });
        auto reader = StreamReader::Create(stream, false);
        // The field is looked up and the reader created before counting starts, so that only
        // allocations made by the load are counted.
        std::shared_ptr<CClassField> field = Field(name);
        const ::Tovra::Test::CAllocationCount blocks;
        EXPECT_EQ(field->LoadBinary(copy.get(), *reader), stream->GetSize()) << name;
        EXPECT_EQ(blocks.Made(), 1) << name;
    }
    EXPECT_EQ(copy->m_Numbers, m_Lamp->m_Numbers);
    EXPECT_EQ(copy->m_Ids, m_Lamp->m_Ids);
    ASSERT_EQ(copy->m_Targets.size(), kCount);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(copy->m_Targets[i].GetId(), m_Lamp->m_Targets[i].GetId()) << i;
}

TEST_F(FieldTest, VectorElementOperationsCheckTheirIndex)
{
    auto field = Field("Numbers");
    CLamp* lamp = m_Lamp.get();
    m_Lamp->m_Numbers = {1, 2};
    const int32_t nine = 9;
    int32_t out = 0;
    EXPECT_TRUE(field->InsertElement(lamp, 0, &nine, 0));
    // Index 3 equals the size after the first insertion, and inserting there appends: {1, 2}
    // becomes {9, 1, 2} and then {9, 1, 2, 4}.
    EXPECT_TRUE(field->InsertElementFromString(lamp, 3, "4", 0));
    EXPECT_EQ(m_Lamp->m_Numbers, (std::vector<int32_t>{9, 1, 2, 4}));
    // With four elements, insertion accepts indexes 0 to 4, while reading, setting and removing
    // accept 0 to 3. A refused call must leave the list unchanged, which is checked after the
    // whole group.
    EXPECT_FALSE(field->InsertElement(lamp, 5, &nine, 0));
    EXPECT_FALSE(field->InsertDefaultElement(lamp, 5));
    EXPECT_FALSE(field->SetElement(lamp, 4, &nine, 0));
    EXPECT_FALSE(field->SetElementFromString(lamp, 4, "1", 0));
    EXPECT_FALSE(field->GetElement(lamp, 4, &out));
    EXPECT_FALSE(field->RemoveElement(lamp, 4));
    std::string text;
    EXPECT_FALSE(field->ElementToString(lamp, 4, text));
    EXPECT_FALSE(field->MoveElementDown(lamp, 3));
    EXPECT_FALSE(field->MoveElementUp(lamp, 0));
    EXPECT_EQ(m_Lamp->m_Numbers, (std::vector<int32_t>{9, 1, 2, 4}));
    // Moving element 0 down gives {1, 9, 2, 4}, moving element 3 up gives {1, 9, 4, 2}, and
    // removing element 0 leaves {9, 4, 2}.
    EXPECT_TRUE(field->MoveElementDown(lamp, 0));
    EXPECT_TRUE(field->MoveElementUp(lamp, 3));
    EXPECT_TRUE(field->RemoveElement(lamp, 0));
    EXPECT_EQ(m_Lamp->m_Numbers, (std::vector<int32_t>{9, 4, 2}));
    EXPECT_TRUE(field->GetElement(lamp, 2, &out));
    EXPECT_EQ(out, 2);
    EXPECT_TRUE(field->ResizeElements(lamp, 0));
    // Removing the last element of an empty list counts as success, unlike RemoveElement with an
    // index out of range.
    EXPECT_TRUE(field->RemoveLastElement(lamp));
    EXPECT_EQ(field->GetElementCount(lamp), 0u);
}

TEST_F(FieldTest, ReferencesTakeTheInstanceTagAndPassThroughTheReplacer)
{
    const NILO_GUID oldGuid = ParseGuid("1:2:3:4:5:6:7:8:9:10:11");
    const NILO_GUID newGuid = ParseGuid("9:9:9:9:9:9:9:9:9:9:9");
    CGuidReplacer replacer;
    replacer.Add(oldGuid, newGuid);
    auto field = Field("Target");
    // The id is looked up without the tag and the tag is then put on the replacement, so the
    // result is the new id with instance 4.
    field->LoadFromString(m_Lamp.get(), "1:2:3:4:5:6:7:8:9:10:11", 4, &replacer);
    NILO_GUID expected = newGuid;
    expected.Instance = 4;
    EXPECT_EQ(m_Lamp->m_Target.GetId(), expected);

    m_Lamp->m_Targets = {reference_ptr<CLamp>(oldGuid),
                         reference_ptr<CLamp>(ParseGuid("5:0:0:0:0:0:0:0:0:0:0"))};
    // Only ids known to the replacer change; the second reference has no entry and must stay as it
    // is.
    Field("Targets")->RemapReferences(m_Lamp.get(), replacer);
    EXPECT_EQ(m_Lamp->m_Targets[0].GetId(), newGuid);
    EXPECT_EQ(m_Lamp->m_Targets[1].GetId().Data1, 5u);

    // A zero id with a nonzero instance tag is not an empty reference; both must be zero.
    field->SetFromString(m_Lamp.get(), "0:0:0:0:0:0:0:0:0:0:0", 2);
    EXPECT_FALSE(m_Lamp->m_Target.IsEmpty());
    field->SetFromString(m_Lamp.get(), "0:0:0:0:0:0:0:0:0:0:0", 0);
    EXPECT_TRUE(m_Lamp->m_Target.IsEmpty());
}

TEST_F(FieldTest, InitDerivesEditorKindsStepsAndFlags)
{
    EXPECT_EQ(Field("Motion.Speed")->GetFullName(), "Motion.Speed");
    EXPECT_EQ(Field("Brightness")->GetFullName(), "Brightness");
    // The name may contain spaces; the group is what stands before the dot.
    EXPECT_EQ(Field("Customize.Disable InGameMenu")->GetName(), "Disable InGameMenu");
    EXPECT_FLOAT_EQ(Field("Motion.Speed")->GetStep(), 0.1f);
    EXPECT_EQ(Field("Motion.Speed")->GetDecimalDigits(), 2);
    EXPECT_FLOAT_EQ(Field("Brightness")->GetStep(), 1.0f);
    EXPECT_EQ(Field("Motion.Speed")->GetGroup(), "Logic");
    EXPECT_EQ(Field("Label")->GetEditorKind(), 12);
    EXPECT_EQ(Field("Names")->GetEditorKind(), 0x8E);
    EXPECT_EQ(Field("Numbers")->GetEditorKind(), 0x82);
    EXPECT_EQ(Field("Target")->GetEditorKind(), 7);
    EXPECT_EQ(Field("Target")->GetTypeId(), 13);
    // A reference field knows the class it points at, and makes values of its own reference type.
    EXPECT_EQ(Field("Target")->GetValueType(), CLamp::GetClassTypeInfo());
    EXPECT_NE(Field("Target")->GetQualifierFlags() & kSlotObjectReference, 0u);
    EXPECT_NE(std::dynamic_pointer_cast<CSimpleValue<reference_ptr<CLamp>>>(Field("Target")->CreateValue()), nullptr);
    // The list's kind is that of a single reference, 7, with 0x80 added.
    EXPECT_EQ(Field("Targets")->GetEditorKind(), 0x87);
    EXPECT_EQ(Field("Id")->GetEditorKind(), 1);
    EXPECT_EQ(Field("Events.OnSwitch")->GetEditorKind(), 1);
    EXPECT_EQ(Field("Events.OnSwitch")->GetFlags(), 0x80u | 0x20u | 0x1F00u);
    EXPECT_EQ(Field("Brightness")->GetSizeHint(), 4u);
    EXPECT_EQ(Field("On")->GetSizeHint(), 1u);
    // The hints for fixed-size fields equal their binary sizes; text and lists, whose length
    // varies, share one large value.
    EXPECT_EQ(Field("Target")->GetSizeHint(), 20u);
    EXPECT_EQ(Field("Label")->GetSizeHint(), 0x1FFFFFu);
    EXPECT_EQ(Field("Numbers")->GetSizeHint(), 0x1FFFFFu);
    // The expected offset is measured on a real lamp, so it holds for whatever layout the compiler
    // chooses.
    EXPECT_EQ(Field("Brightness")->GetMemberOffset(), reinterpret_cast<const char*>(&m_Lamp->m_Brightness) -
                                                          reinterpret_cast<const char*>(m_Lamp.get()));
    EXPECT_TRUE(CLamp::s_BrightnessHandle.Is(Field("Brightness")));
    EXPECT_FALSE(CLamp::s_BrightnessHandle.Is(CLockedBox::GetStaticTypeInfo()->FindField("Code")));
    EXPECT_NE(Field("Brightness")->GetUniqueNumber(), Field("Mask")->GetUniqueNumber());
}

// A handle knows its field by the field itself or by its number read once; either way no field is no
// handle's, not even a handle never set.
TEST(FieldHandle, MatchesItsOwnFieldByTheFieldOrByItsNumber)
{
    const std::shared_ptr<CClassField> brightness = CLamp::GetStaticTypeInfo()->FindField("Brightness");
    const std::shared_ptr<CClassField> code = CLockedBox::GetStaticTypeInfo()->FindField("Code");
    ASSERT_TRUE(brightness && code);
    const SFieldHandle unset;
    struct SCase
    {
        const char* m_Name;
        // Held by reference, so each handle must outlive the table; one is static and the other is
        // declared above it.
        const SFieldHandle& m_Handle;
        const CClassField* m_Field;
        bool m_Matches;
    };
    const SCase cases[] = {
        {"its own field", CLamp::s_BrightnessHandle, brightness.get(), true},
        {"another class's field", CLamp::s_BrightnessHandle, code.get(), false},
        {"no field", CLamp::s_BrightnessHandle, nullptr, false},
        {"an unset handle, a field", unset, brightness.get(), false},
        {"an unset handle, no field", unset, nullptr, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(c.m_Handle.Is(c.m_Field), c.m_Matches);
        // The null field goes through NumberOf as well, so its number must not match that of the
        // unset handle.
        EXPECT_EQ(c.m_Handle.IsNumber(SFieldHandle::NumberOf(c.m_Field)), c.m_Matches);
    }
}

TEST(FieldFlags, TextKindBitsCountOnlyAfterTheFieldIsAdded)
{
    // A scratch type keeps these fields out of CLamp's shared type info, yet takes CLamp's size
    // because the member pointers refer to CLamp.
    auto type = CreateClassTypeInfo("CScratchFlags", sizeof(CLamp), nullptr, nullptr, nullptr, 0);
    // Here the modifier runs before AddField, and the flag is gone once the field has been added.
    auto early = CreateField("", "Early", &CLamp::m_Label) | FieldFlags(kFieldFileName);
    type->AddField(early);
    EXPECT_EQ(early->GetEditorKind(), 6);
    EXPECT_EQ(early->GetFlags() & kFieldFileName, 0u);

    auto late = type->AddField(CreateField("", "Late", &CLamp::m_Label)) | FieldFlags(kFieldFileName);
    EXPECT_EQ(late->GetEditorKind(), 12);
    EXPECT_EQ(late->GetFlags() & kFieldFileName, kFieldFileName);

    // Even when given after adding, the file-name flag does not stick to a number field.
    auto number = type->AddField(CreateField("", "Number", &CLamp::m_Speed)) | FieldFlags(kFieldFileName);
    EXPECT_EQ(number->GetFlags() & kFieldFileName, 0u);

    std::shared_ptr<CClassField> none;
    // Modifiers pass a null field through, so a chain after a refused AddField does not crash.
    EXPECT_FALSE(none | FieldDescription("ignored") | FieldFlags(1));
}

TEST(FieldFlags, BitContainersAreLimitedToFourAndTheirBitsToTheWordWidth)
{
    auto type = CreateClassTypeInfo("CScratchBits", sizeof(CLamp), nullptr, nullptr, nullptr, 0);
    std::shared_ptr<CClassField> first;
    for (int i = 0; i < 4; ++i)
    {
        // Unlike the file-name flag, this one is given before adding, because AddField assigns the
        // container slot. All four containers may share one member, since the limit counts fields.
        auto container = type->AddField(CreateField("", "Word" + std::to_string(i), &CLamp::m_Mask) |
                                        FieldFlags(kFieldBitContainer));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetBitContainerSlot(), i);
        if (i == 0)
        {
            first = container;
        }
    }
    EXPECT_FALSE(type->AddField(CreateField("", "Word4", &CLamp::m_Mask) | FieldFlags(kFieldBitContainer)));

    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        // A mask of 0 leaves the choice of bit to the type, which hands them out in order: the
        // third flag gets 1 << 2 = 4. The container must be set before the field is added.
        auto flag = CreateFlagField("", "Bit" + std::to_string(bit), &CLamp::m_Mask, 0);
        flag->SetBitContainer(first);
        ASSERT_TRUE(type->AddField(flag)) << bit;
        EXPECT_EQ(flag->GetBitMask(), 1u << bit);
    }
    auto extra = CreateFlagField("", "Bit32", &CLamp::m_Mask, 0);
    extra->SetBitContainer(first);
    // All 32 bits of the word are taken, so a 33rd flag is refused.
    EXPECT_FALSE(type->AddField(extra));
}

// The editor's texts of a field: each modifier sets its own text, a later one replaces it, an empty one
// clears it (a registration may pass an empty description), and the other text stays as it was.
TEST(FieldFlags, EditorTextsAreTheLastGivenAndIndependent)
{
    struct SStep
    {
        SFieldModifier m_Modifier;
        const char* m_Description;
        const char* m_FileFilter;
    };
    // The steps build on one another, and each row gives both texts as they must read after that
    // step, including the one the step did not touch.
    const SStep steps[] = {
        {FieldDescription(""), "", ""},
        {FieldFileFilter("Cur (*.cur)"), "", "Cur (*.cur)"},
        {FieldDescription("A text longer than a short string keeps within itself."),
         "A text longer than a short string keeps within itself.", "Cur (*.cur)"},
        {FieldDescription(nullptr), "", "Cur (*.cur)"},
        {FieldFileFilter(""), "", ""},
        {FieldDescription("Short"), "Short", ""},
    };
    auto field = CreateField("Look", "Label", &CLamp::m_Label);
    EXPECT_EQ(field->GetDescription(), "");
    EXPECT_EQ(field->GetFileFilter(), "");
    EXPECT_EQ(field->GetAuxiliaryText(), "");
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        // A modifier returns the field it was given, which is what allows chaining.
        EXPECT_EQ(field | steps[i].m_Modifier, field) << i;
        EXPECT_EQ(field->GetDescription(), steps[i].m_Description) << i;
        EXPECT_EQ(field->GetFileFilter(), steps[i].m_FileFilter) << i;
    }
    // The plain setters keep copies of texts that need not outlive the call; the modifiers' literals are kept
    // as they are.
    std::string text = "Set from a text that changes afterwards";
    SetFieldDescription(field, text);
    // Overwriting at the same length reuses the string's buffer, so a field that had kept a
    // pointer instead of a copy would now read x's.
    text.assign(text.size(), 'x');
    EXPECT_EQ(field->GetDescription(), "Set from a text that changes afterwards");
    EXPECT_EQ(field | FieldFileFilter("All (*.*)"), field);
    EXPECT_EQ(field->GetDescription(), "Set from a text that changes afterwards");
    EXPECT_EQ(field->GetFileFilter(), "All (*.*)");
    // The string is a temporary that ends with this statement, so the later check also depends on
    // the copy.
    SetFieldFileFilter(field, std::string("PNG (*.png)"));
    SetFieldDescription(field, "");
    EXPECT_EQ(field->GetFileFilter(), "PNG (*.png)");
    EXPECT_EQ(field->GetDescription(), "");
    EXPECT_EQ(field->GetFullName(), "Look.Label");
    // The editor group likewise: copied by the setter, kept as given by the modifier.
    std::string group = "A group set from a text that changes afterwards";
    SetFieldGroup(field, group);
    group.assign(group.size(), 'x');
    EXPECT_EQ(field->GetGroup(), "A group set from a text that changes afterwards");
    EXPECT_EQ(field | FieldGroup("Look"), field);
    EXPECT_EQ(field->GetGroup(), "Look");
    SetFieldGroup(field, "");
    EXPECT_EQ(field->GetGroup(), "");
}

// A field keeps its names as one text, "group.name", inside itself when short and in a block of its own
// when not. Each part reads back whole on both sides of that boundary, from texts changed after the field
// was made; the name and the full name end with a NUL (log lines print them), and both hashes are the ones
// binary saves write.
TEST(FieldFlags, NamesReadBackWholeInsideTheFieldAndPastIt)
{
    struct SCase
    {
        std::string m_Group;
        std::string m_Name;
    };
    // The pairs sit on both sides of 47 characters: 20 + 1 + 26 = 47 and 20 + 1 + 27 = 48, where
    // the 1 is the dot. The empty name is tried both with and without a group.
    const SCase cases[] = {
        {"", "Speed"},
        {"Motion", "Speed"},
        {"", ""},
        {"Motion", ""},
        {"", std::string(47, 'a')},
        {"", std::string(48, 'a')},
        {std::string(20, 'g'), std::string(26, 'n')},
        {std::string(20, 'g'), std::string(27, 'n')},
        {std::string(100, 'g'), "Speed"},
        {"Motion", std::string(300, 'n')},
    };
    for (const SCase& c : cases)
    {
        // The dot appears only with a group, so an empty name in group "Motion" gives "Motion."
        // and two empty parts give an empty text.
        const std::string full = c.m_Group.empty() ? c.m_Name : c.m_Group + "." + c.m_Name;
        SCOPED_TRACE(full);
        std::string group = c.m_Group;
        std::string name = c.m_Name;
        const std::shared_ptr<CClassField> field = CreateField(group, name, &CLamp::m_Speed);
        group.assign(group.size(), 'x');
        name.assign(name.size(), 'y');
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetGroupPath(), c.m_Group);
        EXPECT_EQ(field->GetName(), c.m_Name);
        EXPECT_EQ(field->GetFullName(), full);
        // Reads one place past the reported length, where the terminating NUL must stand.
        EXPECT_EQ(field->GetName().data()[field->GetName().size()], '\0');
        EXPECT_EQ(field->GetFullName().data()[field->GetFullName().size()], '\0');
        EXPECT_EQ(field->GetNameHash(), HashFNV1aString(c.m_Name.c_str()));
        EXPECT_EQ(field->GetFullNameHash(), HashFNV1aString(full.c_str()));
    }
}

// A field ends with its last reference, whichever kind it is, and its weak references then find nothing (the
// sanitizer build's leak check sees a field whose names were never let go; its address check sees memory
// given back while a weak reference still counts on it).
TEST(FieldFlags, AFieldEndsWithItsLastReferenceAndWeakOnesFindNothingAfter)
{
    // Together with the dot the two texts make 79 characters, past the length kept inside the
    // field, so each kind has a separate block to release.
    const std::string group = "A group path longer than a short string";
    const std::string name = "A field name longer than a short string";
    // One maker each for a plain field, a list field and a flag field. They run inside the loop,
    // so no other reference to the field exists.
    const std::vector<std::function<std::shared_ptr<CClassField>()>> kinds = {
        [&] { return CreateField(group, name, &CLamp::m_Label); },
        [&] { return CreateField(group, name, &CLamp::m_Numbers); },
        [&] { return CreateFlagField(group, name, &CLamp::m_Mask, 0x4); },
    };
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        std::shared_ptr<CClassField> field = kinds[i]();
        ASSERT_TRUE(field) << i;
        EXPECT_EQ(field->GetSelf(), field) << i;
        EXPECT_EQ(field->GetFullName(), group + "." + name) << i;
        EXPECT_EQ(field->GetName(), name) << i;
        EXPECT_EQ(field->GetNameHash(), HashFNV1aString(name.c_str())) << i;
        EXPECT_EQ(field->GetFullNameHash(), HashFNV1aString((group + "." + name).c_str())) << i;
        std::weak_ptr<CClassField> weak = field;
        std::shared_ptr<CClassField> copy = field;
        // The copy now holds the last strong reference, so the field and its names must still be
        // there; only resetting the copy as well may end it.
        field.reset();
        EXPECT_FALSE(weak.expired()) << i;
        EXPECT_EQ(copy->GetName(), name) << i;
        copy.reset();
        EXPECT_TRUE(weak.expired()) << i;
        EXPECT_FALSE(weak.lock()) << i;
    }
}
} // namespace Tovra::RttiTest
