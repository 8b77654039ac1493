// A class's member lists and name look-ups: its base's members once each, first and in the base's order,
// then its own; a name finds the last member of that name in the list.

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/rtti/RttiTestClasses.h"

namespace Tovra::RttiTest
{
// Three generations: the middle class overrides one function, the youngest another, and each adds enough
// fields that its name table outgrows the one it started from.
class CDrawer : public CRttiClass
{
    TV_RTTI_CLASS(CDrawer, CRttiClass)
public:
    void Open() {}
    void Close() {}
    void Slide(int32_t /*steps*/) {}
    int32_t m_Width = 1, m_Depth = 2, m_Height = 3, m_Knob = 4, m_Lock = 5, m_Rail = 6, m_Stop = 7;
};

class CFilingDrawer : public CDrawer
{
    TV_RTTI_CLASS(CFilingDrawer, CDrawer)
public:
    void Close() {}
    int32_t m_Folders = 8;
};

class CLabelledDrawer : public CFilingDrawer
{
    TV_RTTI_CLASS(CLabelledDrawer, CFilingDrawer)
public:
    void Open() {}
    int32_t m_Label0 = 0, m_Label1 = 0, m_Label2 = 0, m_Label3 = 0, m_Label4 = 0, m_Label5 = 0, m_Label6 = 0,
            m_Label7 = 0, m_Label8 = 0, m_Label9 = 0, m_Label10 = 0, m_Label11 = 0;
};

TV_RTTI_IMPLEMENT(CDrawer, 0)
bool CDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Width", &CDrawer::m_Width));
    type->AddField(CreateField("", "Depth", &CDrawer::m_Depth));
    type->AddField(CreateField("Size", "Height", &CDrawer::m_Height));
    type->AddField(CreateField("", "Knob", &CDrawer::m_Knob));
    type->AddField(CreateField("", "Lock", &CDrawer::m_Lock));
    type->AddField(CreateField("Runners", "Rail", &CDrawer::m_Rail));
    type->AddField(CreateField("Runners", "Stop", &CDrawer::m_Stop));
    type->AddFunction(CreateFunction("Open", &CDrawer::Open, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Close", &CDrawer::Close, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Slide", &CDrawer::Slide, kFunctionTextCallable));
    type->AddTrigger(CreateTriggerDef("OnOpen"));
    type->AddTrigger(CreateTrigger<int32_t>("OnSlide"));
    return true;
}

TV_RTTI_IMPLEMENT(CFilingDrawer, 0)
bool CFilingDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Folders", &CFilingDrawer::m_Folders));
    type->AddFunction(CreateFunction("Close", &CFilingDrawer::Close, kFunctionTextCallable));
    type->AddTrigger(CreateTriggerDef("OnFiled"));
    return true;
}

TV_RTTI_IMPLEMENT(CLabelledDrawer, 0)
bool CLabelledDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    int32_t CLabelledDrawer::*const labels[] = {
        &CLabelledDrawer::m_Label0, &CLabelledDrawer::m_Label1, &CLabelledDrawer::m_Label2,
        &CLabelledDrawer::m_Label3, &CLabelledDrawer::m_Label4, &CLabelledDrawer::m_Label5,
        &CLabelledDrawer::m_Label6, &CLabelledDrawer::m_Label7, &CLabelledDrawer::m_Label8,
        &CLabelledDrawer::m_Label9, &CLabelledDrawer::m_Label10, &CLabelledDrawer::m_Label11};
    for (size_t i = 0; i < std::size(labels); ++i)
    {
        type->AddField(CreateField("Labels", "Label" + std::to_string(i), labels[i]));
    }
    type->AddFunction(CreateFunction("Open", &CLabelledDrawer::Open, kFunctionTextCallable));
    type->AddTrigger(CreateTriggerDef("OnRelabel"));
    return true;
}

// Names outside ASCII, in groups and out of them (a project's own classes name fields in its language).
class CForeignDrawer : public CDrawer
{
    TV_RTTI_CLASS(CForeignDrawer, CDrawer)
public:
    int32_t m_Wide = 0, m_Grouped = 0, m_Deep = 0, m_Shadow = 0;
};

// (group path, name) of CForeignDrawer's own fields, in registration order.
const std::pair<const char*, const char*> kForeignFields[] = {
    {"", "Breite \xC3\xBC\xC3\x9F"},
    {"Gr\xC3\xB6\xC3\x9F" "e", "H\xC3\xB6he"},
    {"\xE8\xB3\x87\xE6\x96\x99.\xFF", "\x80\x81"},
    {"", "Depth"},
};

TV_RTTI_IMPLEMENT(CForeignDrawer, 0)
bool CForeignDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    int32_t CForeignDrawer::*const members[] = {&CForeignDrawer::m_Wide, &CForeignDrawer::m_Grouped,
                                                &CForeignDrawer::m_Deep, &CForeignDrawer::m_Shadow};
    for (size_t i = 0; i < std::size(members); ++i)
    {
        type->AddField(CreateField(kForeignFields[i].first, kForeignFields[i].second, members[i]));
    }
    return true;
}

namespace
{
template <class T>
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<T>>& members)
{
    std::vector<std::string> names;
    for (const auto& member : members)
    {
        if constexpr (std::is_same_v<T, CClassField>)
            names.emplace_back(member->GetFullName());
        else
            names.push_back(member->GetName());
    }
    return names;
}

// The member a look-up must answer for a name: the last of that name in the list.
template <class T, class Key>
std::shared_ptr<T> LastNamed(const std::vector<std::shared_ptr<T>>& members, std::string_view name, Key key)
{
    auto found = std::find_if(members.rbegin(), members.rend(), [&](const auto& m) { return key(*m) == name; });
    return found != members.rend() ? *found : std::shared_ptr<T>();
}

// The base's list, then the own members, each once.
template <class T>
void ExpectBaseThenOwn(std::string_view className, const std::vector<std::shared_ptr<T>>& members,
                       const std::vector<std::shared_ptr<T>>& baseMembers, size_t ownCount, const char* what)
{
    ASSERT_EQ(members.size(), baseMembers.size() + ownCount) << className << " " << what;
    EXPECT_TRUE(std::equal(baseMembers.begin(), baseMembers.end(), members.begin())) << className << " " << what;
}
} // namespace

TEST(MemberTables, ListsTheBaseMembersOnceAndFirstThenTheOwnInRegistrationOrder)
{
    auto leaf = CLabelledDrawer::GetStaticTypeInfo();
    const size_t rootFields = CRttiClass::GetStaticTypeInfo()->GetFieldCount();
    const size_t rootFunctions = CRttiClass::GetStaticTypeInfo()->GetFunctionCount();
    const size_t rootTriggers = CRttiClass::GetStaticTypeInfo()->GetTriggerCount();

    std::vector<std::string> fields = NamesOf(leaf->GetFields());
    fields.erase(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(rootFields));
    std::vector<std::string> expectedFields = {"Width", "Depth", "Size.Height", "Knob", "Lock", "Runners.Rail",
                                               "Runners.Stop", "Folders"};
    for (int i = 0; i < 12; ++i)
        expectedFields.push_back("Labels.Label" + std::to_string(i));
    EXPECT_EQ(fields, expectedFields);

    std::vector<std::string> functions = NamesOf(leaf->GetFunctions());
    functions.erase(functions.begin(), functions.begin() + static_cast<std::ptrdiff_t>(rootFunctions));
    EXPECT_EQ(functions, (std::vector<std::string>{"Open", "Close", "Slide", "Close", "Open"}));

    std::vector<std::string> triggers = NamesOf(leaf->GetTriggers());
    triggers.erase(triggers.begin(), triggers.begin() + static_cast<std::ptrdiff_t>(rootTriggers));
    EXPECT_EQ(triggers, (std::vector<std::string>{"OnOpen", "OnSlide", "OnFiled", "OnRelabel"}));

    // Places are the field's index in every class that has it.
    for (uint32_t i = 0; i < leaf->GetFieldCount(); ++i)
        EXPECT_EQ(leaf->GetField(i)->GetFieldIndex(), i) << leaf->GetField(i)->GetFullName();
    EXPECT_EQ(NamesOf(leaf->GetOwnFields()),
              std::vector<std::string>(expectedFields.begin() + 8, expectedFields.end()));
}

TEST(MemberTables, NamesFindTheNearestOverrideAndItsChain)
{
    auto drawer = CDrawer::GetStaticTypeInfo();
    auto filing = CFilingDrawer::GetStaticTypeInfo();
    auto leaf = CLabelledDrawer::GetStaticTypeInfo();

    // The youngest class's Open overrides the first; Close comes from the middle class, over the first's.
    auto open = leaf->FindFunction("Open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open, leaf->GetFunctions().back());
    EXPECT_EQ(open->GetOverridden(), drawer->FindFunction("Open"));
    EXPECT_EQ(leaf->FindFunction("Close"), filing->FindFunction("Close"));
    EXPECT_EQ(filing->FindFunction("Close")->GetOverridden(), drawer->FindFunction("Close"));
    EXPECT_EQ(leaf->FindFunctionById(open->GetIdentifier()), open);
    EXPECT_EQ(drawer->FindFunctionById(open->GetIdentifier()), drawer->FindFunction("Open"));
    EXPECT_EQ(leaf->FindFunction("Slide"), drawer->FindFunction("Slide"));
    EXPECT_FALSE(leaf->FindFunction("Shut"));
    EXPECT_FALSE(leaf->FindFunctionById("void Shut()"));

    // Inherited members are the base's own records; a class that lacks a member finds none.
    EXPECT_EQ(leaf->FindField("Runners.Stop"), drawer->FindField("Runners.Stop"));
    EXPECT_EQ(leaf->FindFieldInGroup("Size", "Height"), drawer->FindField("Size.Height"));
    EXPECT_EQ(leaf->FindField(std::string("Labels.Label11").c_str()), leaf->GetFields().back());
    EXPECT_FALSE(drawer->FindField("Labels.Label0"));
    EXPECT_FALSE(leaf->FindField("Height"));
    EXPECT_FALSE(leaf->FindField(static_cast<const char*>(nullptr)));
    EXPECT_EQ(leaf->FindTrigger("OnSlide"), drawer->FindTrigger("OnSlide"));
    EXPECT_TRUE(leaf->FindTrigger("OnRelabel"));
    EXPECT_FALSE(filing->FindTrigger("OnRelabel"));

    // Own look-ups see only what the class itself registered.
    EXPECT_FALSE(leaf->FindOwnField("Folders"));
    EXPECT_EQ(filing->FindOwnField("Folders"), filing->FindField("Folders"));
    EXPECT_EQ(leaf->FindOwnFieldInGroup("Labels", "Label3"), leaf->FindField("Labels.Label3"));
}

// A field's name hashes are the ones binary saves write (HashFNV1aString, bytes taken as signed), and the
// name tables find fields by those same hashes: names with bytes past ASCII are found, in and out of groups,
// and an own field named as an inherited one hides it.
TEST(MemberTables, NamesPastAsciiHashAsSavesWriteThemAndAreFound)
{
    auto type = CForeignDrawer::GetStaticTypeInfo();
    auto base = CDrawer::GetStaticTypeInfo();
    ASSERT_EQ(type->GetOwnFields().size(), std::size(kForeignFields));
    for (size_t i = 0; i < std::size(kForeignFields); ++i)
    {
        const std::string group = kForeignFields[i].first;
        const std::string name = kForeignFields[i].second;
        const std::string full = group.empty() ? name : group + "." + name;
        SCOPED_TRACE(full);
        const std::shared_ptr<CClassField>& field = type->GetOwnFields()[i];
        EXPECT_EQ(field->GetName(), name);
        EXPECT_EQ(field->GetGroupPath(), group);
        EXPECT_EQ(field->GetFullName(), full);
        EXPECT_EQ(field->GetNameHash(), HashFNV1aString(name.c_str()));
        EXPECT_EQ(field->GetFullNameHash(), HashFNV1aString(full.c_str()));
        EXPECT_EQ(type->FindField(full), field);
        EXPECT_EQ(type->FindField(full.c_str()), field);
        EXPECT_EQ(type->FindFieldInGroup(group, name), field);
        EXPECT_EQ(type->FindOwnField(full), field);
        EXPECT_EQ(field->GetFieldIndex(), base->GetFieldCount() + i);
    }
    // "Depth" is the base's name too: the own one is found, the base keeps its own.
    EXPECT_NE(type->FindField("Depth"), base->FindField("Depth"));
    EXPECT_EQ(base->FindField("Depth")->GetClassTypeInfoPtr(), base.get());
    EXPECT_EQ(type->FindField("Width"), base->FindField("Width"));
    EXPECT_FALSE(type->FindOwnField("Width"));
    // A name that differs from a stored one in its high bytes only, or lacks its group, is not found.
    EXPECT_FALSE(type->FindField("Breite \xC3\xBC\xC3\x9E"));
    EXPECT_FALSE(type->FindField("H\xC3\xB6he"));
    EXPECT_FALSE(base->FindField(kForeignFields[0].second));
}

// Every class of the program, the engine's included: each sees its base's members exactly once, first and
// in the base's order, and each name finds the last member of that name.
TEST(MemberTables, EveryRegisteredClassListsItsBaseOnceAndFindsEachMemberByName)
{
    size_t classes = 0;
    for (uint32_t i = 0; i < GetTypeCount(); ++i)
    {
        std::shared_ptr<CTypeInfo> any = GetTypeByIndex(i);
        if (!any || !any->IsClass())
            continue;
        auto type = std::static_pointer_cast<CClassTypeInfo>(any);
        if (!type->EnsureMembers() || !type->IsInitialized())
            continue;
        const std::string_view name = type->GetName();
        ++classes;
        if (std::shared_ptr<CClassTypeInfo> base = type->GetBaseClass())
        {
            ExpectBaseThenOwn(name, type->GetFields(), base->GetFields(), type->GetOwnFields().size(), "fields");
            EXPECT_TRUE(std::equal(type->GetOwnFields().begin(), type->GetOwnFields().end(),
                                   type->GetFields().end() - static_cast<std::ptrdiff_t>(type->GetOwnFields().size())))
                << name;
            // Functions and triggers have no own list to compare with: the base's come first.
            ASSERT_GE(type->GetFunctionCount(), base->GetFunctionCount()) << name;
            EXPECT_TRUE(std::equal(base->GetFunctions().begin(), base->GetFunctions().end(),
                                   type->GetFunctions().begin()))
                << name;
            ASSERT_GE(type->GetTriggerCount(), base->GetTriggerCount()) << name;
            EXPECT_TRUE(
                std::equal(base->GetTriggers().begin(), base->GetTriggers().end(), type->GetTriggers().begin()))
                << name;
        }
        for (const auto& field : type->GetFields())
        {
            EXPECT_EQ(type->FindField(field->GetFullName()),
                      LastNamed(type->GetFields(), field->GetFullName(),
                                [](const CClassField& f) { return f.GetFullName(); }))
                << name << " " << field->GetFullName();
            EXPECT_EQ(type->FindOwnField(field->GetFullName()),
                      LastNamed(type->GetOwnFields(), field->GetFullName(),
                                [](const CClassField& f) { return f.GetFullName(); }))
                << name << " " << field->GetFullName();
        }
        for (const auto& function : type->GetFunctions())
        {
            EXPECT_EQ(type->FindFunction(function->GetName()),
                      LastNamed(type->GetFunctions(), function->GetName(),
                                [](const CFunctionDef& f) -> const std::string& { return f.GetName(); }))
                << name << " " << function->GetName();
            EXPECT_EQ(type->FindFunctionById(function->GetIdentifier()),
                      LastNamed(type->GetFunctions(), function->GetIdentifier(),
                                [](const CFunctionDef& f) -> const std::string& { return f.GetIdentifier(); }))
                << name << " " << function->GetIdentifier();
        }
        for (const auto& trigger : type->GetTriggers())
        {
            EXPECT_EQ(type->FindTrigger(trigger->GetName()),
                      LastNamed(type->GetTriggers(), trigger->GetName(),
                                [](const CTriggerDef& t) -> const std::string& { return t.GetName(); }))
                << name << " " << trigger->GetName();
        }
    }
    // The engine's classes are in the program as well as this one's.
    EXPECT_GT(classes, 100u);
}

// Console commands go into a class's function list at their listing place and leave it from anywhere: after
// every insertion and removal each name and identifier still finds the last function of it, and names that
// are gone find nothing.
// A command class below a class with functions of its own: its list starts with inherited functions, which
// are not its own to place or remove.
class CCommandDrawer : public CDrawer
{
    TV_RTTI_CLASS(CCommandDrawer, CDrawer)
};

TV_RTTI_IMPLEMENT(CCommandDrawer, 0)
bool CCommandDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

namespace
{
// Identifiers are looked for from step askIdsFrom on: until then the class has entered none of them.
void InsertAndRemoveAnywhere(const std::shared_ptr<CClassTypeInfo>& type, int askIdsFrom = 0)
{
    const std::vector<std::shared_ptr<CFunctionDef>> inherited = type->GetFunctions();
    const auto byName = [](const CFunctionDef& f) -> const std::string& { return f.GetName(); };
    const auto byId = [](const CFunctionDef& f) -> const std::string& { return f.GetIdentifier(); };
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (int i = 0; i < 11; ++i)
    {
        names.push_back("cmd" + std::to_string(i));
        for (const auto& probe : {CreateFunction(names.back().c_str(), &CDrawer::Open, kFunctionTextCallable),
                                  CreateFunction(names.back().c_str(), &CDrawer::Slide, kFunctionTextCallable)})
        {
            ASSERT_TRUE(probe->InitDef());
            ids.push_back(probe->GetIdentifier());
        }
    }
    std::vector<std::shared_ptr<CFunctionDef>> added;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        if (added.empty() || next(5) < 3)
        {
            const std::string& name = names[next(static_cast<uint32_t>(names.size()))];
            // Two signatures: a name has two identifiers, each of which may be listed more than once.
            auto function = next(2) == 0 ? CreateFunction(name.c_str(), &CDrawer::Open, kFunctionTextCallable)
                                         : CreateFunction(name.c_str(), &CDrawer::Slide, kFunctionTextCallable);
            ASSERT_TRUE(type->InsertFunction(function, next(static_cast<uint32_t>(type->GetFunctionCount()) + 1)));
            added.push_back(function);
        }
        else if (next(4) != 0)
        {
            const size_t which = next(static_cast<uint32_t>(added.size()));
            ASSERT_TRUE(type->RemoveFunction(added[which]));
            added.erase(added.begin() + static_cast<std::ptrdiff_t>(which));
        }
        else
        {
            // Several at once, from anywhere, with an inherited one (which stays) and a null among them.
            std::vector<std::shared_ptr<CFunctionDef>> batch{nullptr};
            for (uint32_t count = 1 + next(4); count > 0 && !added.empty(); --count)
            {
                const size_t which = next(static_cast<uint32_t>(added.size()));
                batch.push_back(added[which]);
                added.erase(added.begin() + static_cast<std::ptrdiff_t>(which));
            }
            if (!inherited.empty())
                batch.push_back(inherited[next(static_cast<uint32_t>(inherited.size()))]);
            ASSERT_EQ(type->RemoveFunctions(batch), batch.size() - (inherited.empty() ? 1 : 2));
        }
        ASSERT_EQ(type->GetFunctionCount(), inherited.size() + added.size());
        // Each added function overrides the function of its name before it in the list, whichever way the
        // ones between them left.
        const auto& listed = type->GetFunctions();
        for (size_t i = 0; i < listed.size(); ++i)
        {
            if (std::find(added.begin(), added.end(), listed[i]) == added.end())
                continue;
            std::shared_ptr<CFunctionDef> before;
            for (size_t j = i; j-- > 0 && !before;)
                before = listed[j]->GetName() == listed[i]->GetName() ? listed[j] : nullptr;
            ASSERT_EQ(listed[i]->GetOverridden(), before) << listed[i]->GetName() << " at " << i;
        }
        for (const std::string& name : names)
            ASSERT_EQ(type->FindFunction(name), LastNamed(type->GetFunctions(), name, byName)) << name;
        for (const std::string& id : ids)
            if (step >= askIdsFrom)
                ASSERT_EQ(type->FindFunctionById(id), LastNamed(type->GetFunctions(), id, byId)) << id;
        if (!inherited.empty() && step % 50 == 0)
        {
            ASSERT_FALSE(type->RemoveFunction(inherited[next(static_cast<uint32_t>(inherited.size()))]));
        }
    }
    // What was inserted comes out again, all at once, leaving the inherited functions as they were.
    EXPECT_EQ(type->RemoveFunctions(added), added.size());
    EXPECT_EQ(type->GetFunctions(), inherited);
    EXPECT_EQ(type->RemoveFunctions(added), 0u) << "a function removed is no longer the class's";
    for (const auto& function : added)
        EXPECT_EQ(function->GetOverridden(), nullptr);
}
} // namespace

TEST(MemberTables, FunctionsInsertedAndRemovedAnywhereKeepEveryNameFindingItsLast)
{
    {
        SCOPED_TRACE("a class of commands alone");
        InsertAndRemoveAnywhere(
            CreateClassTypeInfo("CScratchCommands", sizeof(CDrawer), nullptr, nullptr, nullptr, 0));
    }
    {
        SCOPED_TRACE("a class of commands whose identifiers are first asked for after many changes");
        InsertAndRemoveAnywhere(
            CreateClassTypeInfo("CLateAskedCommands", sizeof(CDrawer), nullptr, nullptr, nullptr, 0), 150);
    }
    {
        SCOPED_TRACE("below a class with functions");
        ASSERT_GT(CCommandDrawer::GetStaticTypeInfo()->GetFunctionCount(), 0u);
        InsertAndRemoveAnywhere(CCommandDrawer::GetStaticTypeInfo());
    }
}

// A class that adds no functions of its own reads its base's name tables: a command inserted into it and
// removed again moves and drops places in its own copy, never in the base's.
class CPlainDrawer : public CDrawer
{
    TV_RTTI_CLASS(CPlainDrawer, CDrawer)
};

TV_RTTI_IMPLEMENT(CPlainDrawer, 0)
bool CPlainDrawer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

TEST(MemberTables, FunctionsInsertedIntoADerivedClassLeaveTheBaseTablesAlone)
{
    const auto base = CDrawer::GetStaticTypeInfo();
    const auto type = CPlainDrawer::GetStaticTypeInfo();
    ASSERT_EQ(type->GetFunctionCount(), base->GetFunctionCount());
    const auto baseOpen = base->FindFunction("Open");
    const auto baseSlide = base->FindFunction("Slide");
    ASSERT_TRUE(baseOpen && baseSlide);
    const std::vector<std::shared_ptr<CFunctionDef>> baseList = base->GetFunctions();
    ASSERT_EQ(type->GetFunctions(), baseList);

    auto front = CreateFunction("Wax", &CDrawer::Close, kFunctionTextCallable);
    ASSERT_TRUE(type->InsertFunction(front, 0));
    auto shadow = CreateFunction("Open", &CDrawer::Open, kFunctionTextCallable);
    ASSERT_TRUE(type->InsertFunction(shadow, type->GetFunctionCount()));
    EXPECT_EQ(base->GetFunctions(), baseList);
    ASSERT_EQ(type->GetFunctionCount(), baseList.size() + 2);
    EXPECT_EQ(type->GetFunction(0), front);
    EXPECT_EQ(type->GetFunction(type->GetFunctionCount() - 1), shadow);
    EXPECT_EQ(type->FindFunction("Wax"), front);
    EXPECT_EQ(type->FindFunction("Open"), shadow);
    EXPECT_EQ(type->FindFunction("Slide"), baseSlide);
    EXPECT_EQ(base->FindFunction("Open"), baseOpen);
    EXPECT_EQ(base->FindFunction("Slide"), baseSlide);
    EXPECT_EQ(base->FindFunction("Wax"), nullptr);

    ASSERT_TRUE(type->RemoveFunction(shadow));
    ASSERT_TRUE(type->RemoveFunction(front));
    EXPECT_FALSE(type->RemoveFunction(baseOpen)) << "an inherited function is not the class's to remove";
    EXPECT_EQ(type->FindFunction("Open"), baseOpen);
    EXPECT_EQ(type->FindFunction("Wax"), nullptr);
    EXPECT_EQ(base->FindFunction("Open"), baseOpen);
    EXPECT_EQ(base->FindFunction("Slide"), baseSlide);
    for (const auto& function : base->GetFunctions())
    {
        EXPECT_EQ(base->FindFunctionById(function->GetIdentifier()), function) << function->GetIdentifier();
    }
    EXPECT_EQ(type->GetFunctions(), baseList);
    EXPECT_EQ(base->GetFunctions(), baseList);
}

// The other way: a function the base takes in after a derived class was built is the base's alone, as the
// derived class's list was made when it was built; each keeps finding its own.
TEST(MemberTables, AFunctionInsertedIntoABaseLeavesTheDerivedListsAlone)
{
    const auto base = CDrawer::GetStaticTypeInfo();
    const auto type = CPlainDrawer::GetStaticTypeInfo();
    const auto other = CCommandDrawer::GetStaticTypeInfo();
    ASSERT_EQ(type->GetFunctions(), base->GetFunctions());
    const std::vector<std::shared_ptr<CFunctionDef>> derivedList = type->GetFunctions();
    const std::vector<std::shared_ptr<CFunctionDef>> otherList = other->GetFunctions();

    auto polish = CreateFunction("Polish", &CDrawer::Close, kFunctionTextCallable);
    ASSERT_TRUE(base->InsertFunction(polish, 1));
    EXPECT_EQ(base->GetFunction(1), polish);
    EXPECT_EQ(base->FindFunction("Polish"), polish);
    EXPECT_EQ(base->FindFunctionById(polish->GetIdentifier()), polish);
    EXPECT_EQ(type->GetFunctions(), derivedList);
    EXPECT_EQ(other->GetFunctions(), otherList);
    EXPECT_EQ(type->FindFunction("Polish"), nullptr);
    EXPECT_EQ(type->FindFunctionById(polish->GetIdentifier()), nullptr);

    ASSERT_TRUE(base->RemoveFunction(polish));
    EXPECT_EQ(base->GetFunctions(), derivedList);
    EXPECT_EQ(base->FindFunction("Polish"), nullptr);
    EXPECT_EQ(type->GetFunctions(), derivedList);
}

// What a remapping of identifiers visits: the fields of the object-reference kind and the lists of them among
// all the class's fields, in list order, the inherited ones first (an action names its targets in a list, and a
// copy's own targets must follow it), for a class and for one that derives from it.
TEST(MemberTables, TheReferenceFieldsAreTheObjectKindFieldsInListOrder)
{
    for (const std::shared_ptr<CClassTypeInfo>& type :
         {CLamp::GetStaticTypeInfo(), CBrightLamp::GetStaticTypeInfo(), CRttiClass::GetStaticTypeInfo()})
    {
        std::vector<CClassField*> expected;
        for (const std::shared_ptr<CClassField>& field : type->GetFields())
        {
            if ((field->GetEditorKind() & ~kEditorKindList) == kEditorKindObject)
                expected.push_back(field.get());
        }
        EXPECT_EQ(type->GetReferenceFields(), expected) << type->GetName();
    }
    const std::vector<CClassField*>& references = CBrightLamp::GetStaticTypeInfo()->GetReferenceFields();
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0], CLamp::GetStaticTypeInfo()->FindField("Target").get());
    EXPECT_EQ(references[1], CLamp::GetStaticTypeInfo()->FindField("Targets").get());
}
} // namespace Tovra::RttiTest
