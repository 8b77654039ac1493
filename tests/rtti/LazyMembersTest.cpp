#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/rtti/RttiTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"

namespace Tovra::RttiTest
{
// Classes no other test asks for, so each test sees their members before anything built them.

// An abstract base whose member two leaves set differently: its default must come from the leaf the
// registry reaches first, whichever leaf is asked first.
class CGlowBase : public CRttiClass
{
    TV_RTTI_CLASS(CGlowBase, CRttiClass)
public:
    int32_t m_Level = 0;
};
class CFirstGlow : public CGlowBase
{
    TV_RTTI_CLASS(CFirstGlow, CGlowBase)
public:
    CFirstGlow() { m_Level = 1; }
};
class CSecondGlow : public CGlowBase
{
    TV_RTTI_CLASS(CSecondGlow, CGlowBase)
public:
    CSecondGlow() { m_Level = 2; }
};

// A base with a placement constructor keeps its own default although its leaf changes the member.
class CDimBase : public CRttiClass
{
    TV_RTTI_CLASS(CDimBase, CRttiClass)
public:
    int32_t m_Dim = 4;
};
class CDimLeaf : public CDimBase
{
    TV_RTTI_CLASS(CDimLeaf, CDimBase)
public:
    CDimLeaf() { m_Dim = 40; }
    int32_t m_Extra = 6;
};

// Asks another class for a field in the middle of its own grouped block.
class CGroupedOuter : public CRttiClass
{
    TV_RTTI_CLASS(CGroupedOuter, CRttiClass)
public:
    int32_t m_Before = 0;
    int32_t m_After = 0;
};
class CGroupedInner : public CRttiClass
{
    TV_RTTI_CLASS(CGroupedInner, CRttiClass)
public:
    int32_t m_Inside = 0;
};

// Asked by several threads at once.
class CCrowded : public CRttiClass
{
    TV_RTTI_CLASS(CCrowded, CRttiClass)
public:
    int32_t m_A = 1;
    int32_t m_B = 2;
    int32_t m_C = 3;
};

// More fields than one block of a class's field storage holds, with names made as the registration runs.
#define TV_MANY_FIELDS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) \
    X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29)
class CManyFields : public CRttiClass
{
    TV_RTTI_CLASS(CManyFields, CRttiClass)
public:
#define TV_MANY_MEMBER(i) int32_t m_V##i = 3 * i + 1;
    TV_MANY_FIELDS(TV_MANY_MEMBER)
#undef TV_MANY_MEMBER
    std::string m_Label = "many";
};
constexpr int kManyFieldCount = 30;

// Finds its own fields by name in the middle of its registration, one of them named as its base's.
class CLookingBack : public CDimBase
{
    TV_RTTI_CLASS(CLookingBack, CDimBase)
public:
    int32_t m_OwnDim = 8;
    int32_t m_Other = 9;
    static inline std::vector<std::string> s_Seen;
};

namespace
{
std::atomic<int> g_CrowdedRegistrations{0};

std::string ManyFieldName(int i)
{
    return "A value whose name is past the short strings " + std::to_string(i);
}
} // namespace

TV_RTTI_IMPLEMENT_ABSTRACT(CGlowBase, 0)
bool CGlowBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Level", &CGlowBase::m_Level));
    return true;
}
TV_RTTI_IMPLEMENT(CFirstGlow, 0)
bool CFirstGlow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
TV_RTTI_IMPLEMENT(CSecondGlow, 0)
bool CSecondGlow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TV_RTTI_IMPLEMENT(CDimBase, 0)
bool CDimBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Dim", &CDimBase::m_Dim));
    return true;
}
TV_RTTI_IMPLEMENT(CDimLeaf, 0)
bool CDimLeaf::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Extra", &CDimLeaf::m_Extra));
    return true;
}

TV_RTTI_IMPLEMENT(CGroupedOuter, 0)
bool CGroupedOuter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("|Outer");
    type->AddField(CreateField("", "Before", &CGroupedOuter::m_Before));
    CGroupedInner::GetStaticTypeInfo()->FindField("Inside");
    type->AddField(CreateField("", "After", &CGroupedOuter::m_After));
    SetDefaultFieldGroup("");
    return true;
}
TV_RTTI_IMPLEMENT(CGroupedInner, 0)
bool CGroupedInner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Inside", &CGroupedInner::m_Inside));
    return true;
}

TV_RTTI_IMPLEMENT(CCrowded, 0)
bool CCrowded::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    ++g_CrowdedRegistrations;
    // Long enough that the other threads arrive while the members are half made.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    type->AddField(CreateField("", "A", &CCrowded::m_A));
    type->AddField(CreateField("", "B", &CCrowded::m_B));
    type->AddField(CreateField("", "C", &CCrowded::m_C));
    return true;
}

TEST(LazyMembers, AClassIsRegisteredAtOnceAndGetsItsMembersWhenFirstAsked)
{
    auto leaf = CDimLeaf::GetStaticTypeInfo();
    auto base = CDimBase::GetStaticTypeInfo();
    ASSERT_TRUE(leaf->IsRegistered());
    EXPECT_TRUE(FindTypeInfo("CDimLeaf"));
    EXPECT_TRUE(leaf->IsKindOf(base));
    EXPECT_FALSE(leaf->IsInitialized());
    EXPECT_FALSE(base->IsInitialized());

    ASSERT_EQ(leaf->GetFieldCount(), 2u);
    EXPECT_TRUE(leaf->IsInitialized());
    EXPECT_TRUE(base->IsInitialized());
    EXPECT_EQ(leaf->GetField(0), base->FindField("Dim"));
    // The base's default is its own instance's, the leaf's own field the leaf's.
    CDimBase plain;
    CDimLeaf changed;
    EXPECT_TRUE(base->FindField("Dim")->IsDefault(&plain));
    EXPECT_FALSE(base->FindField("Dim")->IsDefault(&changed));
    EXPECT_TRUE(leaf->FindField("Extra")->IsDefault(&changed));
}

TEST(LazyMembers, AnAbstractBaseTakesItsDefaultFromTheLeafTheRegistryReachesFirst)
{
    auto first = CFirstGlow::GetStaticTypeInfo();
    auto second = CSecondGlow::GetStaticTypeInfo();
    auto base = CGlowBase::GetStaticTypeInfo();
    ASSERT_FALSE(base->IsInitialized());
    // The registry's pass goes leaves first, in registration order among equals.
    const bool firstLeads = TypeListPosition(first.get()) < TypeListPosition(second.get());
    auto& later = firstLeads ? second : first;
    CFirstGlow one;
    CSecondGlow two;
    CGlowBase& leading = firstLeads ? static_cast<CGlowBase&>(one) : static_cast<CGlowBase&>(two);
    CGlowBase& trailing = firstLeads ? static_cast<CGlowBase&>(two) : static_cast<CGlowBase&>(one);

    // Asking the trailing leaf first must not hand its constructor's value to the base.
    auto level = later->FindField("Level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level, base->FindField("Level"));
    EXPECT_TRUE(level->IsDefault(&leading));
    EXPECT_FALSE(level->IsDefault(&trailing));
}

TV_RTTI_IMPLEMENT(CManyFields, 0)
bool CManyFields::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // A field made and dropped in the middle (refused fields are dropped so too) leaves the others whole.
    CreateField("", "Dropped");
#define TV_MANY_ADD(i)                                                                                    \
    type->AddField(CreateField("Numbers of a long group path", ManyFieldName(i), &CManyFields::m_V##i)) | \
        FieldDescription(i % 2 == 0 ? "An even one." : "");
    TV_MANY_FIELDS(TV_MANY_ADD)
#undef TV_MANY_ADD
    type->AddField(CreateField("", "Label", &CManyFields::m_Label));
    return true;
}

TEST(LazyMembers, ManyFieldsOfOneClassKeepTheirNamesPlacesAndDefaults)
{
    auto type = CManyFields::GetStaticTypeInfo();
    ASSERT_FALSE(type->IsInitialized());
    ASSERT_EQ(type->GetOwnFields().size(), kManyFieldCount + 1u);
    CManyFields object;
    for (int i = 0; i < kManyFieldCount; ++i)
    {
        const std::string fullName = "Numbers of a long group path." + ManyFieldName(i);
        const std::shared_ptr<CClassField> field = type->FindField(fullName);
        ASSERT_TRUE(field) << fullName;
        EXPECT_EQ(field, type->GetOwnFields()[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(field->GetName(), ManyFieldName(i));
        EXPECT_EQ(field->GetFullName(), fullName);
        EXPECT_EQ(field->GetDescription(), i % 2 == 0 ? "An even one." : "") << i;
        EXPECT_EQ(field->GetSelf(), field) << i;
        EXPECT_EQ(field->GetClassTypeInfoPtr(), type.get()) << i;
        std::string text;
        ASSERT_TRUE(field->ToString(&object, text)) << i;
        EXPECT_EQ(text, std::to_string(3 * i + 1)) << i;
        EXPECT_TRUE(field->IsDefault(&object)) << i;
        *static_cast<int32_t*>(field->GetValueAddress(&object)) = -i;
        EXPECT_FALSE(field->IsDefault(&object)) << i;
    }
    const std::shared_ptr<CClassField> label = type->FindField("Label");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->IsDefault(&object));
    EXPECT_EQ(object.m_V0, 0);
    EXPECT_EQ(object.m_V29, -29);
    EXPECT_EQ(object.m_Label, "many");
    // A field made outside every class's registration is a block of its own, ended with its last pointer.
    std::weak_ptr<CClassField> alone;
    {
        std::shared_ptr<CClassField> field = CreateField("", "Alone");
        alone = field;
        EXPECT_EQ(field->GetSelf(), field);
    }
    EXPECT_TRUE(alone.expired());
}

TV_RTTI_IMPLEMENT(CLookingBack, 0)
bool CLookingBack::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    const auto seen = [&type](const char* name)
    {
        const std::shared_ptr<CClassField> field = type->FindField(name);
        s_Seen.push_back(field ? std::string(field->GetClassTypeInfoPtr()->GetName()) + ":" +
                                     std::to_string(field->GetFieldIndex())
                               : std::string("none"));
    };
    seen("Dim");
    type->AddField(CreateField("", "Other", &CLookingBack::m_Other));
    seen("Other");
    type->AddField(CreateField("", "Dim", &CLookingBack::m_OwnDim));
    seen("Dim");
    seen("Missing");
    return true;
}

TEST(LazyMembers, ARegistrationFindsTheFieldsItAddedAndTheLastOfANameAfterItsBuild)
{
    auto type = CLookingBack::GetStaticTypeInfo();
    ASSERT_FALSE(type->IsInitialized());
    ASSERT_EQ(type->GetFieldCount(), 3u);
    const std::vector<std::string> seen = {"CDimBase:0", "CLookingBack:1", "CLookingBack:2", "none"};
    EXPECT_EQ(CLookingBack::s_Seen, seen);
    EXPECT_EQ(type->FindField("Dim"), type->GetField(2));
    EXPECT_EQ(type->FindField(std::string("Other")), type->GetField(1));
    EXPECT_FALSE(type->FindField("Missing"));
    // The base's table is left as it was.
    EXPECT_EQ(CDimBase::GetStaticTypeInfo()->FindField("Dim"), type->GetField(0));
    EXPECT_EQ(CDimBase::GetStaticTypeInfo()->GetFieldCount(), 1u);
    CLookingBack object;
    EXPECT_TRUE(type->FindField("Dim")->IsDefault(&object));
    EXPECT_EQ(*static_cast<int32_t*>(type->FindField("Dim")->GetValueAddress(&object)), 8);
}

TEST(LazyMembers, AClassBuiltInsideAnotherRegistrationKeepsItsOwnFieldGroup)
{
    ASSERT_FALSE(CGroupedInner::GetStaticTypeInfo()->IsInitialized());
    auto outer = CGroupedOuter::GetStaticTypeInfo();
    ASSERT_EQ(outer->GetFieldCount(), 2u);
    EXPECT_EQ(outer->FindField("Before")->GetGroup(), "|Outer");
    EXPECT_EQ(outer->FindField("After")->GetGroup(), "|Outer");
    auto inner = CGroupedInner::GetStaticTypeInfo();
    EXPECT_TRUE(inner->IsInitialized());
    EXPECT_EQ(inner->FindField("Inside")->GetGroup(), "");
    EXPECT_EQ(GetDefaultFieldGroup(), "");
}

TEST(LazyMembers, ThreadsAskingAtOnceAllSeeTheWholeMembersRegisteredOnce)
{
    auto crowded = CCrowded::GetStaticTypeInfo();
    ASSERT_FALSE(crowded->IsInitialized());
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    std::vector<uint32_t> counts(kThreads, 0);
    std::vector<CClassField*> lastFields(kThreads, nullptr);
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                counts[i] = crowded->GetFieldCount();
                lastFields[i] = crowded->FindField("C").get();
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_CrowdedRegistrations.load(), 1);
    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(counts[i], 3u) << i;
        EXPECT_EQ(lastFields[i], crowded->GetField(2).get()) << i;
    }
}
namespace
{
// Registrations of classes made at run time and kept out of the registry, so that they end within a test.
template <int kFields>
bool LampValueFields(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (int i = 0; i < kFields; ++i)
    {
        type->AddField(CreateField("Lamp values", ManyFieldName(i), &CLamp::m_Brightness));
    }
    return true;
}
constexpr int kFewLampFields = 2;
// More than one region of the fields' storage holds.
constexpr int kManyLampFields = 80;
constinit const SClassRoutines kFewLampRoutines{nullptr, &LampValueFields<kFewLampFields>};
constinit const SClassRoutines kManyLampRoutines{nullptr, &LampValueFields<kManyLampFields>};

std::shared_ptr<CClassTypeInfo> BuiltLampClass(const char* name, const SClassRoutines& routines)
{
    auto type =
        CreateClassTypeInfo(name, sizeof(CLamp), nullptr, &RttiDetail::PlaceObject<CLamp>, &routines, 0);
    EXPECT_TRUE(type->PrepareDefaults(sizeof(CLamp)));
    EXPECT_TRUE(type->EnsureMembers());
    return type;
}
} // namespace

// Classes built one after another place their fields in the same regions, and a field outlives its class:
// whichever of two classes ends first, the fields still held read their names and values, and nothing is
// left once the last goes (the sanitizer build sees memory read after it was given back, or never given
// back).
TEST(LazyMembers, HeldFieldsStayWholeWhicheverClassSharingTheirStorageEndsFirst)
{
    for (const bool manyEndFirst : {true, false})
    {
        SCOPED_TRACE(manyEndFirst ? "the class of many fields ends first" : "the class of few ends first");
        std::shared_ptr<CClassTypeInfo> few = BuiltLampClass("CFewLampValues", kFewLampRoutines);
        std::shared_ptr<CClassTypeInfo> many = BuiltLampClass("CManyLampValues", kManyLampRoutines);
        ASSERT_EQ(few->GetFieldCount(), static_cast<uint32_t>(kFewLampFields));
        ASSERT_EQ(many->GetFieldCount(), static_cast<uint32_t>(kManyLampFields));
        std::vector<std::shared_ptr<CClassField>> held = {few->GetField(1), many->GetField(0),
                                                          many->GetField(kManyLampFields - 1)};
        const int heldNumbers[] = {1, 0, kManyLampFields - 1};
        const std::weak_ptr<CClassTypeInfo> fewType = few;
        const std::weak_ptr<CClassTypeInfo> manyType = many;
        (manyEndFirst ? many : few).reset();
        (manyEndFirst ? few : many).reset();
        EXPECT_TRUE(fewType.expired());
        EXPECT_TRUE(manyType.expired());
        CLamp lamp;
        lamp.m_Brightness = 7;
        std::vector<std::weak_ptr<CClassField>> gone;
        for (size_t i = 0; i < held.size(); ++i)
        {
            EXPECT_EQ(held[i]->GetFullName(), "Lamp values." + ManyFieldName(heldNumbers[i])) << i;
            EXPECT_FALSE(held[i]->GetClassTypeInfo()) << i;
            std::string text;
            EXPECT_TRUE(held[i]->ToString(&lamp, text)) << i;
            EXPECT_EQ(text, "7") << i;
            gone.push_back(held[i]);
        }
        held.clear();
        for (const std::weak_ptr<CClassField>& field : gone)
        {
            EXPECT_TRUE(field.expired());
        }
    }
}
} // namespace Tovra::RttiTest
