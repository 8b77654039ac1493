/*
 * Checks that a reflected field finds its member at the right place in an object, through a base
 * class, a derived class and an extra interface. Each case writes one member as text through its
 * field, confirms the change on the real member, and compares the remaining fields with an
 * untouched object to catch stray writes. A second test covers a class whose layout rules this
 * out, and expects it to end up with no fields and a log line.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::RttiTest
{
// Fields reach a member at its offset from the object's start, whatever class registered it.
struct IOffsetProbe
{
    // The virtual functions give the interface a table pointer of its own, so it takes up room
    // inside the classes that derive from it and shifts the members after it.
    virtual ~IOffsetProbe() = default;
    virtual int32_t Probe() const { return 0; }
};

// An interface after the reflected base, and members of every field kind behind a few others.
class COffsetBase : public CRttiClass, public IOffsetProbe
{
    TV_RTTI_CLASS(COffsetBase, CRttiClass)
public:
    char m_Pad = 'p';
    int32_t m_Count = 3;
    std::string m_Label = "base";
    std::vector<int32_t> m_Values;
    // Starts with bit 0 set so that a flag field writing another bit can be seen to leave this one
    // alone.
    unsigned int m_Bits = 0x1;
};

class COffsetLeaf : public COffsetBase
{
    TV_RTTI_CLASS(COffsetLeaf, COffsetBase)
public:
    float m_Scale = 0.5f;
    vec2 m_Spot{1.0f, 2.0f};
};

// An interface listed before the reflected base: the reflected part does not begin the object.
class CInterfaceFirst : public IOffsetProbe, public CRttiClass
{
    TV_RTTI_CLASS(CInterfaceFirst, CRttiClass)
public:
    int32_t m_Value = 7;
};

TV_RTTI_IMPLEMENT(COffsetBase, 0)
bool COffsetBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Count", &COffsetBase::m_Count));
    type->AddField(CreateField("", "Label", &COffsetBase::m_Label));
    type->AddField(CreateField("", "Values", &COffsetBase::m_Values));
    // This field covers one bit of m_Bits, not the whole word as a plain field would.
    type->AddField(CreateFlagField("", "Lit", &COffsetBase::m_Bits, 0x4));
    return true;
}

TV_RTTI_IMPLEMENT(COffsetLeaf, 0)
bool COffsetLeaf::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scale", &COffsetLeaf::m_Scale));
    type->AddField(CreateField("", "Spot", &COffsetLeaf::m_Spot));
    return true;
}

TV_RTTI_IMPLEMENT(CInterfaceFirst, 0)
bool CInterfaceFirst::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Value", &CInterfaceFirst::m_Value));
    return true;
}

TEST(FieldOffsets, EachFieldKindWritesAndReadsItsOwnMemberThroughBaseAndLeaf)
{
    struct SCase
    {
        const char* m_Field;
        const char* m_Text;
        std::function<bool(const COffsetLeaf&)> m_Holds;
    };
    // Each text differs from the member's initial value, so a write that does nothing fails. "Lit"
    // sets 0x4 in a word that starts as 0x1, giving 0x5, and 2.25 has an exact float form, so
    // comparing with == is sound.
    const SCase cases[] = {
        {"Count", "42", [](const COffsetLeaf& o) { return o.m_Count == 42; }},
        {"Label", "moved", [](const COffsetLeaf& o) { return o.m_Label == "moved"; }},
        {"Values", "4|5|6", [](const COffsetLeaf& o) { return o.m_Values == std::vector<int32_t>{4, 5, 6}; }},
        {"Lit", "1", [](const COffsetLeaf& o) { return o.m_Bits == 0x5; }},
        {"Scale", "2.25", [](const COffsetLeaf& o) { return o.m_Scale == 2.25f; }},
        {"Spot", "3:4", [](const COffsetLeaf& o) { return o.m_Spot.x == 3.0f && o.m_Spot.y == 4.0f; }},
    };
    auto type = COffsetLeaf::GetStaticTypeInfo();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Field);
        auto field = type->FindField(c.m_Field);
        ASSERT_TRUE(field);
        // A new object for each case keeps one case's write from hiding another's.
        COffsetLeaf object;
        const COffsetLeaf untouched;
        EXPECT_TRUE(field->IsDefault(&object));
        ASSERT_TRUE(field->SetFromString(&object, c.m_Text, 0));
        EXPECT_TRUE(c.m_Holds(object));
        EXPECT_FALSE(field->IsDefault(&object));
        // Only that member moved: every other field still reads the untouched object's value.
        for (const auto& other : type->GetFields())
        {
            std::string moved;
            std::string kept;
            // The field under test is skipped because it is meant to differ, and a field that
            // cannot give text for both objects is left out of the comparison.
            if (other != field && other->ToString(&object, moved) && other->ToString(&untouched, kept))
            {
                EXPECT_EQ(moved, kept) << other->GetName();
            }
        }
        std::string text;
        ASSERT_TRUE(field->ToString(&object, text));
        // The text read back is applied to a second, default object, so the check covers writing
        // and reading the text form together.
        COffsetLeaf copy;
        ASSERT_TRUE(field->SetFromString(&copy, text.c_str(), 0));
        EXPECT_TRUE(c.m_Holds(copy)) << text;
        // The pad sits just before m_Count, and Probe is a virtual call through the interface;
        // both would suffer if a write landed too early.
        EXPECT_EQ(object.m_Pad, 'p');
        EXPECT_EQ(object.Probe(), 0);
    }
    // The offset a field holds is the member's place in the object.
    COffsetLeaf object;
    EXPECT_EQ(type->FindField("Spot")->GetValueAddress(&object), &object.m_Spot);
    EXPECT_EQ(type->FindField("Values")->GetValueAddress(&object), &object.m_Values);
    // For a flag field the const address is that of the whole word holding the bit.
    EXPECT_EQ(type->FindField("Lit")->GetConstValueAddress(&object), &object.m_Bits);
    // A null object must give null, not the bare offset turned into a pointer.
    EXPECT_EQ(type->FindField("Count")->GetValueAddress(nullptr), nullptr);
}

TEST(FieldOffsets, AClassWhoseReflectedBaseDoesNotBeginItIsRefusedItsFields)
{
    // The capture is opened before the type info is requested, so that a line logged during that
    // request is caught.
    Tovra::Test::CCapturedLog capture;
    auto type = CInterfaceFirst::GetStaticTypeInfo();
    EXPECT_FALSE(type->FindField("Value"));
    EXPECT_EQ(type->GetFieldCount(), 0u);
    EXPECT_TRUE(capture.HasLine("Class CInterfaceFirst does not begin with its reflected base: its fields are "
                                "refused"));
}
} // namespace Tovra::RttiTest
