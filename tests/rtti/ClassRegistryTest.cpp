/*
 * Exercises the process-wide type registry end to end: startup registration, name look-up, tree
 * numbering, instance counts, fields with their defaults, and removal of types. Small local
 * classes and hand-made type records supplement the shared test classes where a case needs its own
 * form of override or base. The tests share one registry and its counters, so counts are mostly
 * compared with a baseline read at the start of the test. A few are absolute, and the startup log
 * is checked against the current type count, so a test that registers types must remove them again
 * before it ends.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/rtti/RttiTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::RttiTest
{
namespace
{
// Handed to the registry as a plain function pointer, so it can only reach its base through
// something global, here the static type info of the root class.
bool RuntimeBaseIsRtti(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetBaseType(CRttiClass::GetStaticTypeInfo());
    return true;
}
// Base of the run-time child records. The child routine has no parameter for its parent and reads
// this global instead, so it must be filled before a child is registered, and emptied once the
// records are gone.
std::shared_ptr<CClassTypeInfo> g_RuntimeParent;
bool RuntimeBaseIsParent(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetBaseType(g_RuntimeParent);
    return true;
}
// Adds no field and still returns true, so a run-time record can be registered without any
// members.
bool RuntimeNoMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
// The two tables differ only in their base routine. Records are created with the address of a
// table, so static storage keeps the table in place for as long as any record may use it.
constinit const SClassRoutines kRuntimeRootRoutines{&RuntimeBaseIsRtti, &RuntimeNoMembers};
constinit const SClassRoutines kRuntimeChildRoutines{&RuntimeBaseIsParent, &RuntimeNoMembers};

// Classes that save or read themselves in a document in a way of their own, each declaring one of the
// members, at each access; their heirs; and one that declares another member of such a name only.
class COwnSchema : public CRttiClass
{
    TV_RTTI_CLASS(COwnSchema, CRttiClass)
public:
    // Forwards straight to the base, so what is written does not change. The declaration alone is
    // what has to make HasOwnDocumentForm answer true.
    void SaveSchema(IXMLNode& node) override { CRttiClass::SaveSchema(node); }
};
class COwnFieldsSave : public CRttiClass
{
    TV_RTTI_CLASS(COwnFieldsSave, CRttiClass)
protected:
    // The protected case: a check made from outside the class cannot simply name this member, yet
    // the override still has to be noticed.
    void SaveFieldsXML(IXMLNode& node, const CClassTypeInfo& type) override
    {
        CRttiClass::SaveFieldsXML(node, type);
    }
};
class COwnFieldLoad : public CRttiClass
{
    TV_RTTI_CLASS(COwnFieldLoad, CRttiClass)
private:
    // The private case, the strictest access: neither outside code nor a derived class may name
    // this override.
    void LoadField(const CClassTypeInfo& type, IXMLNode& node, const CGuidReplacer* replacer) override
    {
        CRttiClass::LoadField(type, node, replacer);
    }
};
// Declares no document member itself, so a true answer can only come through its base.
class CHeirOfOwnSchema : public COwnSchema
{
    TV_RTTI_CLASS(CHeirOfOwnSchema, COwnSchema)
};
// Here the inherited override is private in the base, so the answer cannot depend on this class
// having access to it.
class CHeirOfOwnFieldLoad final : public COwnFieldLoad
{
    TV_RTTI_CLASS(CHeirOfOwnFieldLoad, COwnFieldLoad)
};
class CNamesALoadField : public CRttiClass
{
    TV_RTTI_CLASS(CNamesALoadField, CRttiClass)
public:
    using CRttiClass::LoadField;
    // Takes an int, so it overloads the name and overrides nothing virtual. Without the using line
    // above, this declaration would hide the inherited LoadField from callers of this class.
    int LoadField(int value) const { return value; }
};
} // namespace

TV_RTTI_IMPLEMENT(COwnSchema, 0)
TV_RTTI_IMPLEMENT(COwnFieldsSave, 0)
TV_RTTI_IMPLEMENT(COwnFieldLoad, 0)
TV_RTTI_IMPLEMENT(CHeirOfOwnSchema, 0)
TV_RTTI_IMPLEMENT(CHeirOfOwnFieldLoad, 0)
TV_RTTI_IMPLEMENT(CNamesALoadField, 0)
bool COwnSchema::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // There are no fields to register, so it returns true with nothing added. The five functions
    // below do the same for their classes.
    return true;
}
bool COwnFieldsSave::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool COwnFieldLoad::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CHeirOfOwnSchema::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CHeirOfOwnFieldLoad::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CNamesALoadField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A copy made without a document takes the common document form for granted: a class that declares a form of
// its own, at whatever access, is known by it, and so is every class derived from it.
TEST(ClassRegistry, KnowsTheClassesThatSaveOrReadThemselvesInADocumentInAWayOfTheirOwn)
{
    const struct
    {
        const char* m_Name;
        CClassTypeInfo* m_Type;
        // The answer expected from HasOwnDocumentForm.
        bool m_Own;
    } rows[] = {
        {"the root class", CRttiClass::GetStaticTypeInfoPtr(), false},
        {"a plain class", CLamp::GetStaticTypeInfoPtr(), false},
        {"a plain class's heir", CBrightLamp::GetStaticTypeInfoPtr(), false},
        {"its own schema", COwnSchema::GetStaticTypeInfoPtr(), true},
        {"its own fields' save, protected", COwnFieldsSave::GetStaticTypeInfoPtr(), true},
        {"its own field load, private", COwnFieldLoad::GetStaticTypeInfoPtr(), true},
        {"an heir of its own schema", CHeirOfOwnSchema::GetStaticTypeInfoPtr(), true},
        {"an heir of its own field load", CHeirOfOwnFieldLoad::GetStaticTypeInfoPtr(), true},
        {"another member of the name", CNamesALoadField::GetStaticTypeInfoPtr(), false},
    };
    for (const auto& row : rows)
    {
        // Stops before the next line would dereference a null type; the row's name in the message
        // tells which class failed.
        ASSERT_NE(row.m_Type, nullptr) << row.m_Name;
        EXPECT_EQ(row.m_Type->HasOwnDocumentForm(), row.m_Own) << row.m_Name;
    }
}

TEST(ClassRegistry, RegistersEveryStaticClassBaseFirstAndReportsTheCount)
{
    const auto& log = StartupLog();
    // Matches on the fixed part of the line, so the count finds a summary line whatever number it
    // begins with.
    const auto types =
        std::count_if(log.begin(), log.end(),
                      [](const std::string& line)
                      { return line.find(" types registered in RTTI system") != std::string::npos; });
    EXPECT_EQ(types, 1);
    // The summary has to be the very last startup line, and its number has to equal the count as
    // it is now. Types left registered by another test would break this equality.
    EXPECT_EQ(log.back(), std::to_string(GetTypeCount()) + " types registered in RTTI system");

    const int root = TypeListPosition(CRttiClass::GetStaticTypeInfoPtr());
    const int lamp = TypeListPosition(CLamp::GetStaticTypeInfoPtr());
    const int bright = TypeListPosition(CBrightLamp::GetStaticTypeInfoPtr());
    // Only the root needs a check against a negative position: the two comparisons below then
    // force the lamp, and after it the bright lamp, to lie above it.
    ASSERT_GE(root, 0);
    EXPECT_LT(root, lamp);
    EXPECT_LT(lamp, bright);
    EXPECT_TRUE(CBrightLamp::GetStaticTypeInfo()->EnsureMembers());
    EXPECT_TRUE(CBrightLamp::GetStaticTypeInfo()->IsInitialized());
}

TEST(ClassRegistry, AClassIsStillWholeAfterTheStaticsOfItsFileAreDestroyedAtExit)
{
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork of the current state, so its statics go through their own full start and exit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement itself asks for exit code 0, so 42 has to come from CheckLampAtTheVeryExit or
    // from something it sets up. Simply reaching the end of the exit is a failure.
    EXPECT_EXIT(
        {
            CheckLampAtTheVeryExit();
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

TEST(ClassRegistry, RefusesASecondClassOfTheSameNameWithBothLogLines)
{
    const auto& log = StartupLog();
    auto refused = std::find(log.begin(), log.end(), "Class 'CDuplicated' is already registered in RTTI !");
    // Both assertions guard an iterator: the first allows the step to the next line, the second
    // allows that line to be read.
    ASSERT_NE(refused, log.end());
    ASSERT_NE(refused + 1, log.end());
    EXPECT_EQ(*(refused + 1), "Registering of CDuplicated failed !");
    // One refused class makes the whole startup result false, but the class that first took the
    // name stays registered and can be found.
    EXPECT_FALSE(StartupResult());
    EXPECT_TRUE(FindTypeInfo("CDuplicated"));
}

TEST(ClassRegistry, NumbersTheTreeSoKindOfIsARangeTest)
{
    auto root = CRttiClass::GetStaticTypeInfo();
    auto lamp = CLamp::GetStaticTypeInfo();
    auto bright = CBrightLamp::GetStaticTypeInfo();
    auto shade = CShade::GetStaticTypeInfo();

    // Post-order: a type's descendants hold the indexes just below its own.
    EXPECT_LT(bright->GetClassIndex(), lamp->GetClassIndex());
    // The range test in numbers: if the lamp had index 5 and one descendant, its kind would be the
    // indexes 4 to 5, with the bright lamp at 4. The root, numbered after all its descendants,
    // lies above that range.
    EXPECT_GE(bright->GetClassIndex(), lamp->GetClassIndex() - lamp->GetDescendantCount());
    // Holds only while CBrightLamp is the single class derived from CLamp; another heir in the
    // test classes changes both counts.
    EXPECT_EQ(lamp->GetDescendantCount(), 1);
    EXPECT_EQ(lamp->GetChildCount(), 1);
    EXPECT_EQ(bright->GetDepth(), 2);

    EXPECT_TRUE(bright->IsKindOf(lamp.get()));
    EXPECT_TRUE(bright->IsKindOf(root.get()));
    EXPECT_TRUE(lamp->IsKindOf(lamp.get()));
    // The relation runs one way: a base is not a kind of its heir, and a type is a kind of itself.
    EXPECT_FALSE(lamp->IsKindOf(bright.get()));
    EXPECT_FALSE(shade->IsKindOf(lamp.get()));
    EXPECT_FALSE(lamp->IsKindOf(shade.get()));

    EXPECT_EQ(lamp->GetInheritanceDistance(lamp.get()), 0);
    EXPECT_EQ(bright->GetInheritanceDistance(lamp.get()), 1);
    EXPECT_EQ(bright->GetInheritanceDistance(root.get()), 2);
    // Distance counts steps up towards the base, zero for the type itself. For a type outside the
    // line of bases the answer is -1, so callers must not read it as a short distance.
    EXPECT_EQ(shade->GetInheritanceDistance(lamp.get()), -1);
}

TEST(ClassRegistry, ObjectsAnswerKindOfExactlyAndDynamicCast)
{
    std::shared_ptr<CRttiClass> bright = CBrightLamp::GetStaticTypeInfo()->CreateInstance(kNullGuid, "b");
    ASSERT_TRUE(bright);
    EXPECT_TRUE(bright->IsKindOf(CRttiClass::GetStaticTypeInfo()));
    EXPECT_FALSE(bright->IsExactly(CRttiClass::GetStaticTypeInfo()));
    EXPECT_TRUE(bright->IsExactly(CBrightLamp::GetStaticTypeInfo()));
    // The cast accepts any base the object really has and gives nothing for a sibling branch, even
    // though both share the root class.
    EXPECT_TRUE(DynamicCast<CLamp>(bright));
    EXPECT_FALSE(DynamicCast<CShade>(bright));
    EXPECT_EQ(bright->GetClassName(), "CBrightLamp");
    // The object has to hand back the pointer to itself that its owners hold.
    EXPECT_EQ(bright->GetSelf(), bright);
}

TEST(ClassRegistry, PrimitiveTypesAreFoundOnlyByExactLookup)
{
    // The plain look-up leaves primitives out even when the name is registered, so code that wants
    // a value type has to use the exact one.
    EXPECT_FALSE(FindTypeInfo("int32"));
    auto int32 = FindTypeInfoExact("int32");
    ASSERT_TRUE(int32);
    EXPECT_EQ(int32->GetTypeId(), 7);
    auto vec2Type = FindTypeInfoExact("vec2");
    ASSERT_TRUE(vec2Type);
    EXPECT_EQ(vec2Type->GetSize(), 8);
    EXPECT_EQ(vec2Type->GetTypeId(), 14);
    // This name and SGestureEventInfo below both have id 0, so an id does not identify a record by
    // itself; the name does.
    EXPECT_EQ(FindTypeInfoExact("TNone")->GetTypeId(), 0);
    EXPECT_EQ(FindTypeInfoExact("int64")->GetTypeId(), 18);
    EXPECT_EQ(FindTypeInfoExact("SGestureEventInfo")->GetTypeId(), 0);
    EXPECT_TRUE(FindTypeInfoExact("vec2")->IsKindOf(vec2Type));
}

TEST(ClassRegistry, OldClassNameCreatesTheCurrentClass)
{
    auto type = FindTypeInfo("CScene2D");
    ASSERT_TRUE(type);
    // The record found under the old name carries the current name, so the old one is not kept in
    // what the look-up returns.
    EXPECT_EQ(type->GetName(), "CNonWideScene2D");
    auto object = type->CreateInstance(NewNiloGuid(), "scene");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->IsExactly(CNonWideScene2D::GetStaticTypeInfo()));
    // Old names whose current class this program lacks give nothing.
    EXPECT_FALSE(FindTypeInfo("CNewSafeLock"));
}

TEST(ClassRegistry, UnknownClassNameGivesNothingAndLogsNothing)
{
    CCapturedLog capture;
    EXPECT_FALSE(FindTypeInfo("CNoSuchClass"));
    EXPECT_FALSE(FindTypeInfoExact("CNoSuchClass"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(ClassRegistry, FindsANameByItsLettersAloneWhereverTheTextEnds)
{
    // Each name is a view into a longer text: a look-up that read on to the text's zero would miss or match
    // another name.
    const char* const text = "CLampCShadeCScene2DCNoSuchClass";
    // Offsets into the text: CLamp starts at 0, CShade at 5, CScene2D at 11 and CNoSuchClass at
    // 19. So (6, 5) reads "Shade", (0, 4) reads "CLam" and (0, 6) reads "CLampC". These near
    // misses must find nothing, since neither a prefix nor a longer text counts as a match.
    const struct
    {
        std::string_view m_Name;
        const char* m_Expected;
    } cases[] = {
        {std::string_view(text, 5), "CLamp"},
        {std::string_view(text + 5, 6), "CShade"},
        {std::string_view(text + 6, 5), nullptr},
        {std::string_view(text, 4), nullptr},
        {std::string_view(text, 6), nullptr},
        {std::string_view(text + 11, 8), "CNonWideScene2D"},
        {std::string_view(text + 19), nullptr},
        {std::string_view(), nullptr},
    };
    for (const auto& c : cases)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(c.m_Name);
        if (c.m_Expected == nullptr)
        {
            EXPECT_FALSE(type) << c.m_Name;
            continue;
        }
        ASSERT_TRUE(type) << c.m_Name;
        EXPECT_EQ(type->GetName(), c.m_Expected) << c.m_Name;
    }
    EXPECT_EQ(FindTypeInfoExact(std::string_view("vec2vec3", 4)), g_TypeInfoVec2);
}

TEST(ClassRegistry, NamesReadAsCTextsAndARunTimeRecordKeepsItsOwnCopy)
{
    // Log lines hand a record's name to "%s": every text ends right after the name.
    for (uint32_t i = 0; i < GetTypeCount(); ++i)
    {
        const std::string_view name = GetTypeByIndex(i)->GetName();
        ASSERT_FALSE(name.empty()) << i;
        // The lengths agree only if the zero comes right after the last letter and none stands
        // inside the name.
        EXPECT_EQ(std::strlen(name.data()), name.size()) << name;
    }
    // A name given at run time may not outlive the call: the record reads its own copy.
    std::string given = "CRuntimeNamedFromATextThatChangesAfterwards";
    const std::string expected = given;
    const auto type = CreateClassTypeInfo(given.c_str(), sizeof(CRttiClass), nullptr, nullptr, nullptr, 0);
    // Overwrites the letters with as many x's, then empties the string and offers its storage
    // back. A record that had kept the pointer would now read other letters or released memory.
    given.assign(given.size(), 'x');
    given.clear();
    given.shrink_to_fit();
    EXPECT_EQ(type->GetName(), expected);
    EXPECT_EQ(type->GetName().data()[expected.size()], '\0');
    // The temporary string is destroyed at the end of this statement, before the name is read
    // below.
    const auto primitive = CreatePrimitiveTypeInfo(std::string("runtime_value").c_str(), 4, 0, 0);
    EXPECT_EQ(primitive->GetName(), "runtime_value");
}

TEST(ClassRegistry, CountsInstancesAndRefusesClassesThatAreNotCreatable)
{
    auto lamp = CLamp::GetStaticTypeInfo();
    // Other tests create lamps too, so both counts are compared with these starting values. The
    // total only grows, while the live count must return to its start once the objects are gone.
    const uint32_t total = lamp->GetTotalInstances();
    const uint32_t live = lamp->GetLiveInstances();
    {
        auto first = lamp->CreateInstance(NewNiloGuid(), "a");
        auto second = lamp->CreateInstance(NewNiloGuid(), "b");
        EXPECT_EQ(lamp->GetTotalInstances(), total + 2);
        EXPECT_EQ(lamp->GetLiveInstances(), live + 2);
    }
    EXPECT_EQ(lamp->GetLiveInstances(), live);

    auto locked = CLockedBox::GetStaticTypeInfo();
    EXPECT_FALSE(locked->CreateInstance(NewNiloGuid(), "box"));
    // An absolute zero: the refused creation must not count, and no other test may create this
    // class through its record.
    EXPECT_EQ(locked->GetTotalInstances(), 0u);
    // Still initialised through its placement constructor.
    EXPECT_TRUE(locked->EnsureMembers());
    EXPECT_TRUE(locked->IsInitialized());
    EXPECT_TRUE(locked->FindField("Code"));
}

// Loader threads make objects as the game does: the made and the live counts of a class that several threads
// make and end at once each count every creation and every end once.
TEST(ClassRegistry, InstancesMadeAndEndedOnSeveralThreadsAreEachCountedOnce)
{
    constexpr int kThreads = 4;
    constexpr int kMade = 2000;
    auto lamp = CLamp::GetStaticTypeInfo();
    const uint32_t total = lamp->GetTotalInstances();
    const uint32_t live = lamp->GetLiveInstances();
    // Sized before the threads start, so the outer vector never moves, and each thread adds only
    // to its own element. That is why no lock is needed here.
    std::vector<std::vector<std::shared_ptr<CRttiClass>>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The index is captured by value because the loop goes on changing it. Everything else is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back(
            [&, t]()
            {
                for (int i = 0; i < kMade; ++i)
                {
                    std::shared_ptr<CRttiClass> lit = lamp->CreateInstance(NewNiloGuid(), "lamp");
                    // Keeps objects 0, 4, 8 and so on, 500 of 2000 per thread. The others end at
                    // the close of each round, so threads destroy lamps while others create them.
                    if (i % 4 == 0)
                        kept[t].push_back(std::move(lit));
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // With 4 threads of 2000, the total rises by 8000 and the live count by 2000. Both are read
    // only after the joins, when no thread changes them any more.
    EXPECT_EQ(lamp->GetTotalInstances(), total + kThreads * kMade);
    EXPECT_EQ(lamp->GetLiveInstances(), live + kThreads * kMade / 4);
    // Ends the 2000 kept objects on this thread, not on the ones that made them; the live count
    // must still come back exactly.
    kept.clear();
    EXPECT_EQ(lamp->GetLiveInstances(), live);
    EXPECT_EQ(lamp->GetTotalInstances(), total + kThreads * kMade);
}

// A created object and its reference counts are one heap block (a load makes thousands); a weak reference
// keeps the block, not the object, so the live count drops when the last owner goes.
TEST(ClassRegistry, ACreateFunctionThatMakesNothingLeavesTheCountsAsTheyWere)
{
    auto refusing = CRefusingThing::GetStaticTypeInfo();
    const uint32_t total = refusing->GetTotalInstances();
    const uint32_t live = refusing->GetLiveInstances();
    // The switch is static and so shared by every creation of this class. The check below is an
    // EXPECT, so a failure still reaches the line that turns the switch off again.
    CRefusingThing::s_Refuse = true;
    EXPECT_FALSE(refusing->CreateInstance(NewNiloGuid(), "refused"));
    CRefusingThing::s_Refuse = false;
    EXPECT_EQ(refusing->GetTotalInstances(), total);
    EXPECT_EQ(refusing->GetLiveInstances(), live);

    std::weak_ptr<CRttiClass> watcher;
    {
        std::shared_ptr<CRttiClass> made = refusing->CreateInstance(NewNiloGuid(), "made");
        ASSERT_TRUE(made);
        watcher = made;
        EXPECT_EQ(refusing->GetTotalInstances(), total + 1);
        EXPECT_EQ(refusing->GetLiveInstances(), live + 1);
    }
    // The inner scope held the only owner, so the object is gone although the weak reference still
    // exists.
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(refusing->GetLiveInstances(), live);
}

TEST(ClassRegistry, ACreatedObjectTakesOneBlockWithItsCountsAndStopsBeingLiveWithItsLastOwner)
{
    auto lamp = CLamp::GetStaticTypeInfo();
    const uint32_t live = lamp->GetLiveInstances();
    long constructorBlocks = 0;
    {
        ::Tovra::Test::CAllocationCount count;
        // Measures what a lamp costs by itself: its own block plus whatever its constructor
        // allocates.
        delete new CLamp();
        constructorBlocks = count.Made();
    }
    std::weak_ptr<CRttiClass> watcher;
    {
        ::Tovra::Test::CAllocationCount count;
        std::shared_ptr<CRttiClass> object = lamp->CreateInstance(NewNiloGuid(), "a");
        // If the constructor allocated 2 blocks, the plain new would make 3, and so must this
        // call; reference counts in a block of their own would make it 4. The guid and the short
        // name may not add a block either.
        EXPECT_EQ(count.Made(), constructorBlocks);
        watcher = object;
        EXPECT_EQ(lamp->GetLiveInstances(), live + 1);
    }
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(lamp->GetLiveInstances(), live);
}

TEST(ClassRegistry, LargeClassGetsItsDefaultInstanceFromItsCreateFunction)
{
    auto huge = CHugeThing::GetStaticTypeInfo();
    // Counted once, as the registry's pass made it, however often the members are asked for.
    EXPECT_EQ(huge->GetTotalInstances(), 1u);
    EXPECT_TRUE(huge->EnsureMembers());
    EXPECT_TRUE(huge->IsInitialized());
    EXPECT_TRUE(huge->FindField("Weight"));
    EXPECT_EQ(huge->GetTotalInstances(), 1u);
    // The default instance adds to the total but not to the live count, so live figures speak only
    // of objects in use.
    EXPECT_EQ(huge->GetLiveInstances(), 0u);
}

TEST(ClassRegistry, FieldsAreInheritedFirstAndDefaultsComeFromTheDefaultInstance)
{
    auto bright = CBrightLamp::GetStaticTypeInfo();
    auto lampFields = CLamp::GetStaticTypeInfo()->GetFieldCount();
    // With 5 lamp fields, indexes 0 to 4 would be inherited, Glow would sit at 5, and 6 would give
    // nothing. Inherited fields thus keep the same index in the derived class.
    ASSERT_EQ(bright->GetFieldCount(), lampFields + 1);
    EXPECT_EQ(bright->GetField(0)->GetName(), "Brightness");
    EXPECT_EQ(bright->GetField(lampFields)->GetName(), "Glow");
    EXPECT_EQ(bright->GetField(lampFields)->GetFieldIndex(), lampFields);
    EXPECT_FALSE(bright->GetField(lampFields + 1));

    // Inherited fields are the base's own records; their defaults are the base's.
    EXPECT_EQ(bright->FindField("Brightness"), CLamp::GetStaticTypeInfo()->FindField("Brightness"));
    auto object = bright->CreateInstance(kNullGuid, "");
    // False even for a fresh object: the value is compared with the default of the base, and the
    // bright lamp starts with another brightness.
    EXPECT_FALSE(bright->FindField("Brightness")->IsDefault(object.get()));
    EXPECT_TRUE(bright->FindField("Glow")->IsDefault(object.get()));
    // Glow is the one field the bright lamp adds, so Speed and its group are inherited. Searching
    // by group and asking for a group both include the bases, unlike FindOwnField.
    EXPECT_TRUE(bright->FindFieldInGroup("Motion", "Speed"));
    EXPECT_FALSE(bright->FindOwnField("Brightness"));
    EXPECT_TRUE(bright->HasFieldGroup("Motion"));
}

TEST(ClassRegistry, CheckDefaultsSpotsAMemberTheConstructorForgot)
{
    std::vector<unsigned char> buffer(4096);
    // The check works in memory supplied by the caller, whose size is passed along with it.
    EXPECT_TRUE(CLamp::GetStaticTypeInfo()->CheckDefaults(buffer.data(), 4096));
    auto field = CForgetful::GetStaticTypeInfo()->FindField("Unset");
    ASSERT_TRUE(field);
    // A member still holding the 0xFE filler of a scratch instance is recognised as never set.
    CForgetful forgetful;
    std::memset(&forgetful.m_Unset, 0xFE, sizeof forgetful.m_Unset);
    EXPECT_FALSE(field->IsInitialized(&forgetful));
    // One byte that differs from the filler is enough to count as set; only a member filled with
    // it throughout is reported.
    forgetful.m_Unset = 0x00FEFEFE;
    EXPECT_TRUE(field->IsInitialized(&forgetful));
    // Text members are never judged this way.
    CLamp lamp;
    EXPECT_TRUE(CLamp::GetStaticTypeInfo()->FindField("Label")->IsInitialized(&lamp));
}

namespace
{
// Every registered record is found by its own name, and as itself: a name table whose places did not follow
// a removal answers another record (or none) for the names after it.
void ExpectEveryNameFindsItsRecord(const char* when)
{
    for (uint32_t i = 0; i < GetTypeCount(); ++i)
    {
        const std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
        ASSERT_TRUE(type) << when << " " << i;
        // Uses the exact look-up because the list holds primitive types too, which the plain one
        // would not find.
        EXPECT_EQ(FindTypeInfoExact(type->GetName()), type) << when << " " << type->GetName();
    }
}
} // namespace

TEST(ClassRegistry, UnregisteringAMiddleClassKeepsKindOfRightForTheRest)
{
    // Assigned before the children are created, since their base routine reads this global.
    g_RuntimeParent =
        CreateClassTypeInfo("CRuntimeParent", sizeof(CRttiClass), nullptr, nullptr, &kRuntimeRootRoutines, 0);
    auto first =
        CreateClassTypeInfo("CRuntimeFirst", sizeof(CRttiClass), nullptr, nullptr, &kRuntimeChildRoutines, 0);
    auto second = CreateClassTypeInfo("CRuntimeSecond", sizeof(CRttiClass), nullptr, nullptr,
                                      &kRuntimeChildRoutines, 0);
    {
        CCapturedLog capture;
        // A second pass after startup: it takes in just the new records, so its summary says 3 and
        // not the full count.
        RegisterStaticTypes();
        EXPECT_TRUE(capture.HasLine("3 types registered in RTTI system"));
    }
    ASSERT_TRUE(second->IsKindOf(g_RuntimeParent.get()));
    // Read after the three records went in, so the expected counts below are this figure less 1,
    // then less 3.
    const uint32_t count = GetTypeCount();
    // Both indexes are kept now, because the removal renumbers the tree.
    const int32_t lampIndex = CLamp::GetStaticTypeInfo()->GetClassIndex();
    const int32_t firstIndex = first->GetClassIndex();

    ExpectEveryNameFindsItsRecord("registered");
    CRTTISystem::Get()->UnregisterType(first);
    EXPECT_EQ(GetTypeCount(), count - 1);
    EXPECT_FALSE(FindTypeInfo("CRuntimeFirst"));
    ExpectEveryNameFindsItsRecord("without the first");
    EXPECT_TRUE(second->IsKindOf(g_RuntimeParent.get()));
    // The test still holds the removed record, but outside the tree it must no longer pass the
    // range test, even if its old number has gone to another type.
    EXPECT_FALSE(first->IsKindOf(g_RuntimeParent.get()));
    EXPECT_EQ(g_RuntimeParent->GetDescendantCount(), 1);
    EXPECT_EQ(g_RuntimeParent->GetChildCount(), 1);
    // Removal closes the gap: with the first at 4, a lamp at 10 moves to 9, while a lamp at 3
    // stays where it is.
    EXPECT_EQ(CLamp::GetStaticTypeInfo()->GetClassIndex(),
              lampIndex > firstIndex ? lampIndex - 1 : lampIndex);
    EXPECT_TRUE(CBrightLamp::GetStaticTypeInfo()->IsKindOf(CLamp::GetStaticTypeInfo()));
    EXPECT_TRUE(CBrightLamp::GetStaticTypeInfo()->IsKindOf(CRttiClass::GetStaticTypeInfo()));

    // Removing the parent takes its remaining child with it.
    CRTTISystem::Get()->UnregisterType(g_RuntimeParent);
    // Three fewer than the baseline: the first child, the parent, and the second child that went
    // with it.
    EXPECT_EQ(GetTypeCount(), count - 3);
    EXPECT_FALSE(second->IsRegistered());
    EXPECT_FALSE(FindTypeInfo("CRuntimeParent"));
    EXPECT_FALSE(FindTypeInfo("CRuntimeSecond"));
    ExpectEveryNameFindsItsRecord("without the parent");
    EXPECT_TRUE(CBrightLamp::GetStaticTypeInfo()->IsKindOf(CLamp::GetStaticTypeInfo()));
    EXPECT_FALSE(CBrightLamp::GetStaticTypeInfo()->IsKindOf(CShade::GetStaticTypeInfo()));
    // Lets go of the record here; otherwise the global would hold it until the program ends.
    g_RuntimeParent.reset();
}

TEST(ClassRegistry, FreshObjectLogsItsCommonLines)
{
    auto object = CShade::GetStaticTypeInfo()->CreateInstance(kNullGuid, "ignored");
    // Sets the bits 0x10, 0x02 and 0x01. Turning editor hiding off then clears 0x02, which leaves
    // 0x11.
    object->SetFlags(0x13, true);
    object->SetEditorHidden(false);
    EXPECT_EQ(object->GetFlags(), 0x11u);
    object->ClearFlags(0x11);
    // Capture begins after the flag changes, so the comparison covers just what log() writes.
    CCapturedLog capture;
    object->log();
    // Compared as a whole, so an extra line, another order or a changed indent fails.
    const std::vector<std::string> expected = {"Log for object '':", "   Class: CShade",
                                               "   Guid: 0:0:0:0:0:0:0:0:0:0:0", "   Flags: 0x00000000",
                                               "   Bool Fields: 0x00000000"};
    EXPECT_EQ(capture.Lines(), expected);
}
} // namespace Tovra::RttiTest
