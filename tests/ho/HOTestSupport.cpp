/*
 * Builds the small game world that the hidden-object tests run in. A world holds two hierarchies,
 * one for the project with its content and achievement nodes and one for the location with its
 * scene; the helpers add inventories, scenes and items to the second and set their fields as text.
 * Recorder objects and journal actions append names to one shared journal, so a test can compare
 * the order in which triggers and action lists fired. The journal and the mark of achievements
 * already seen are shared by the whole program, and each new world resets both.
 */
#include "tests/ho/HOTestSupport.h"

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Initialised as a namespace-scope static, so the environment is registered before any test body
// runs.
const auto* const g_HOEnvironment = AddGameEnvironment();

// Index of the first achievement event a test has not cleared; the node's queue only grows in these tests.
size_t g_AchievementsSeen = 0;
} // namespace

TV_RTTI_IMPLEMENT(CHOTestProject, 0)
bool CHOTestProject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Appends its own name to the journal when the trigger it is connected to fires.
class CHOTriggerRecorder : public CHierarchyObject
{
    TV_RTTI_CLASS(CHOTriggerRecorder, CHierarchyObject)

public:
    void Record() { HOJournal().push_back(GetName()); }
};
TV_RTTI_IMPLEMENT(CHOTriggerRecorder, 0)
bool CHOTriggerRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Record", &CHOTriggerRecorder::Record));
    return true;
}

// A member of an action list named "<list>_Journal": appends "<list>" to the journal when the list fires.
class CHOJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CHOJournalAction, CActionLogic)

protected:
    // Cuts at the last "_Journal", so "OnEnd_Journal" records "OnEnd"; a name without the suffix
    // is recorded whole, because substr then gets npos as its length.
    bool DoFireAction() override
    {
        const std::string& name = GetName();
        HOJournal().push_back(name.substr(0, name.rfind("_Journal")));
        return true;
    }
};
TV_RTTI_IMPLEMENT(CHOJournalAction, kClassActionLogic)
bool CHOJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::vector<std::string>& HOJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

SHOWorld::SHOWorld()
{
    // The journal outlives every world, so entries of an earlier test would otherwise show up in
    // this one.
    HOJournal().clear();
    m_ProjectHierarchy = CHierarchy::Create(true, false);
    m_Project = m_ProjectHierarchy->CreateObject<CHOTestProject>("demo", nullptr);
    m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Game", m_Project);
    m_Achievements = m_ProjectHierarchy->CreateObject<CProject_Achievements>("Achievements", m_Project);
    m_Project->SetAchievements(m_Achievements);
    // Uses both m_Content and m_Project, so it has to come after their creation.
    SetContentType(EGameContentType::MainGame);
    m_Hierarchy = CHierarchy::Create(false, false);
    // The project is attached before the first location object is created.
    m_Hierarchy->SetProject(m_Project);
    m_Root = m_Hierarchy->CreateObject<CHierarchyRoot>("Location", nullptr);
    m_Scene = m_Hierarchy->CreateObject<CBaseScene2D>("Scene", m_Root);
    g_AchievementsSeen = m_Achievements->GetQueue().size();
}

// Tears down the location first, while its project is still complete; the project then drops its
// content and achievements before the hierarchy that made them is finalized.
SHOWorld::~SHOWorld()
{
    m_Hierarchy->Finalize();
    m_Project->SetCurrentGameContent(nullptr);
    m_Project->SetAchievements(nullptr);
    m_ProjectHierarchy->Finalize();
}

std::shared_ptr<CHOInventory> SHOWorld::AddInventory(const std::string& name, bool mini, bool frog)
{
    auto inventory = Make<CHOInventory>(name);
    // Room for a list: without a font the labels measure nothing, and any area holds them.
    inventory->SetWidth(800.0f);
    inventory->SetHeight(100.0f);
    EditFieldText(*inventory, "Mini Inventory", mini ? "1" : "0");
    EditFieldText(*inventory, "Frog Inventory", frog ? "1" : "0");
    // Loading comes last, after the size and the mode fields are set.
    inventory->OnLoad();
    return inventory;
}

std::shared_ptr<CHOInstance> SHOWorld::AddScene(const std::string& name, int32_t order, int32_t count)
{
    auto scene = m_Hierarchy->CreateObject<CHOInstance>(name, m_Root);
    EditFieldText(*scene, "Order Number", std::to_string(order));
    EditFieldText(*scene, "HO Required Items count", std::to_string(count));
    SetHOReference(*scene, "HO Scene Root", *m_Scene);
    return scene;
}

std::shared_ptr<CHOItem> SHOWorld::AddItem(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                           int32_t difficulty)
{
    auto item = Make<CHOItem>(name, parent);
    EditFieldText(*item, "HO Item name", name);
    EditFieldText(*item, "Item difficulty", std::to_string(difficulty));
    item->SetWidth(40.0f);
    item->SetHeight(40.0f);
    item->OnLoad();
    return item;
}

void SHOWorld::RunFrames(int frames)
{
    // Steps of a fixed 1/60 s make timing repeatable: 70 frames are about 1.17 s, enough for a
    // one-second flight, while 80 frames (1.33 s) fall short of a 1.5 s fade.
    for (int i = 0; i < frames; ++i)
        m_Hierarchy->Update(1.0f / 60.0f);
}

SDeskSceneWorld::SDeskSceneWorld(const std::vector<std::string>& names)
{
    inventory = AddInventory();
    // Requires as many finds as there are names, so the scene needs every item.
    desk = AddScene("Desk", 1, static_cast<int32_t>(names.size()));
    for (const std::string& name : names)
        items.push_back(AddItem(name, desk));
}

void SDeskSceneWorld::FindAll()
{
    for (const std::shared_ptr<CHOItem>& item : items)
        item->PickItem();
}

void SHOWorld::RecordTriggers(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers)
{
    for (const std::string& trigger : triggers)
    {
        // The recorder is named after the trigger, since its own name is what Record writes to the
        // journal.
        auto recorder = m_Hierarchy->CreateObject<CHOTriggerRecorder>(trigger, m_Root);
        EXPECT_TRUE(object->ConnectTriggerTo(trigger, recorder.get(), "Record")) << trigger;
    }
}

void SHOWorld::RecordLists(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists)
{
    for (const std::string& list : lists)
        m_Hierarchy->CreateObject<CHOJournalAction>(list + "_Journal", object);
}

void SHOWorld::SetContentType(int32_t type)
{
    m_Content->SetContentType(type);
    m_Project->SetCurrentGameContent(m_Content);
}

void SHOWorld::SetGameTime(uint32_t milliseconds)
{
    m_Content->SetPlayTime(milliseconds);
}

std::vector<std::string> SHOWorld::AchievementEvents() const
{
    std::vector<std::string> events;
    const auto& queue = m_Achievements->GetQueue();
    // Starts at the mark, so only events queued since the world's creation or the last clear are
    // listed; event 3 with attribute 1 and category 0 reads "3/1/0".
    for (size_t i = g_AchievementsSeen; i < queue.size(); ++i)
    {
        const SAchievementEvent& event = queue[i];
        events.push_back(std::to_string(event.Event) + "/" + std::to_string(event.Attribute) + "/" +
                         std::to_string(event.Category));
    }
    return events;
}

void SHOWorld::ClearAchievementEvents()
{
    // Moves the mark to the end and leaves the queue itself untouched.
    g_AchievementsSeen = m_Achievements->GetQueue().size();
}

void SetHOReference(CRttiClass& owner, const std::string& field, const CRttiClass& target)
{
    EditFieldText(owner, field, GuidToString(target.GetGuid()));
}

void SetHOListText(CRttiClass& owner, const std::string& field, const std::string& text)
{
    std::shared_ptr<CClassField> list = owner.GetTypeInfo()->FindFieldInGroup("", field);
    // A missing field ends this helper before the pointer is used, but the calling test runs on.
    ASSERT_TRUE(list) << field;
    EXPECT_TRUE(list->SetFromString(&owner, text)) << field;
}

std::string HOListText(const CRttiClass& owner, const std::string& field)
{
    std::shared_ptr<CClassField> list = owner.GetTypeInfo()->FindFieldInGroup("", field);
    std::string text;
    // ASSERT needs a void function, so this is an EXPECT whose && skips the read when the field is
    // missing; the result is then empty.
    EXPECT_TRUE(list && list->ToString(&owner, text)) << field;
    return text;
}

// The previous pack is saved in the initialiser list, before the body replaces it, so nested
// scopes restore in reverse order.
CRecordingFeaturePackScope::CRecordingFeaturePackScope() : m_Previous(SceneServices().m_FeaturePack)
{
    SceneServices().m_FeaturePack = m_Pack;
}

CRecordingFeaturePackScope::~CRecordingFeaturePackScope()
{
    SceneServices().m_FeaturePack = m_Previous;
}
} // namespace Tovra::Test
