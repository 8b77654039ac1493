// Mechanics sounds: scene objects play interface and game sounds by a short name through the project's
// list of names, in list order, exactly as written, and not while the project fast-forwards.

#include <gtest/gtest.h>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/ProjectObjects/CProject_MechanicsSounds.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
namespace Test
{
namespace
{
// A project that forwards mechanics sounds to the registered list, as the game's project does.
class CSoundProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    // Read from a plain field, so a test can switch fast-forwarding on between two calls.
    bool IsFastForward() const override { return m_FastForward; }
    // Static calls: the project holds no pointer to the list and reaches whichever one is
    // registered at that moment.
    bool PlayGameSound(const std::string& name) override { return CProject_MechanicsSounds::PlayGameSound(name); }
    void RegisterMechanicsSound(const std::string& name) override
    {
        CProject_MechanicsSounds::RegisterGameSound(name);
    }
    bool m_FastForward = false;
};
} // namespace

// Builds the route a name takes: an object asks its hierarchy's project, the project asks the
// registered list, and the list looks in its "Mechanics Sounds" group.
class MechanicsSounds : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_Device->m_Files = {{"click.wav", 0.2f}, {"other.wav", 0.2f}};
        Write("click.snd", R"(<Sound><CSample><CSampleFile FileName="click.wav"/></CSample></Sound>)");
        Write("other.snd", R"(<Sound><CSample><CSampleFile FileName="other.wav"/></CSample></Sound>)");
        m_Holder.m_Hierarchy->SetProject(m_Project);
        m_Sounds = m_Holder->CreateObject<CProject_MechanicsSounds>("MechanicsSounds", m_Holder->GetRoot());
        // A second list does not replace a registered one, so a list left over from elsewhere
        // would stop the test here instead of quietly answering for this one.
        ASSERT_EQ(CProject_MechanicsSounds::GetInstance(), m_Sounds);
        // The list finds this group by its name, so the text has to match exactly.
        m_Group = m_Holder->CreateObject("Mechanics Sounds", "CGroup", m_Sounds);
    }
    // The object's name is the short name that callers play; the file is the script it stands for.
    // Entries are searched in the order they are added.
    std::shared_ptr<CMechanicsSound> Add(const std::string& name, const std::string& file)
    {
        auto entry = m_Holder->CreateObject<CMechanicsSound>(name, m_Group);
        entry->SetSoundFile(file);
        return entry;
    }

    SHierarchyHolder m_Holder{"mechanics"};
    std::shared_ptr<CSoundProject> m_Project = std::make_shared<CSoundProject>();
    std::shared_ptr<CProject_MechanicsSounds> m_Sounds;
    std::shared_ptr<CHierarchyObject> m_Group;
};

TEST_F(MechanicsSounds, NamesPlayExactlyAsWrittenAndTheFirstOfTwoWins)
{
    Add("Button_Click", "click.snd");
    // The same name with another script: only the click may sound, which shows that the search
    // stops at the first match.
    Add("Button_Click", "other.snd");
    std::shared_ptr<CHierarchyObject> button = m_Holder->CreateObject("Button", "CGroup", m_Holder->GetRoot());
    CCapturedLog log;
    EXPECT_TRUE(button->PlayGameSound("Button_Click"));
    EXPECT_TRUE(log.HasLine("Playing mechanics sound Button_Click"));
    Run(0.05f);
    EXPECT_EQ(m_Device->Playing("click.wav").size(), 1u);
    EXPECT_TRUE(m_Device->Playing("other.wav").empty());
    // Names are compared with their case, so this finds no entry and returns false, just as the
    // unlisted name after it does.
    EXPECT_FALSE(button->PlayGameSound("button_click"));
    EXPECT_FALSE(button->PlayGameSound("Button_Over"));
    Run(0.05f);
    // The first click is still playing 0.1 s in; a count of one means the two refused names added
    // nothing.
    EXPECT_EQ(m_Device->Playing("click.wav").size(), 1u);
}

TEST_F(MechanicsSounds, NothingPlaysWhileTheProjectFastForwards)
{
    Add("Button_Click", "click.snd");
    std::shared_ptr<CHierarchyObject> button = m_Holder->CreateObject("Button", "CGroup", m_Holder->GetRoot());
    m_Project->m_FastForward = true;
    // The result is true although nothing sounds, so a caller cannot take it as proof that a sound
    // was started.
    EXPECT_TRUE(button->PlayGameSound("Button_Click"));
    Run(0.05f);
    EXPECT_TRUE(m_Device->Playing("click.wav").empty());
    // Not merely silent: no instance was created at all.
    EXPECT_TRUE(m_Manager->GetPlayingInstances().empty());
}

TEST_F(MechanicsSounds, TheSecondPlayCopiesTheHeldInstance)
{
    std::shared_ptr<CMechanicsSound> click = Add("Button_Click", "click.snd");
    ASSERT_TRUE(click->Play());
    // Holding the first instance keeps its address from being reused, so the comparison after the
    // second play is reliable.
    std::shared_ptr<CSoundInstance> first = click->GetLastInstance();
    const int32_t loads = m_Device->m_Loads;
    ASSERT_TRUE(click->Play());
    EXPECT_NE(click->GetLastInstance(), first);
    EXPECT_EQ(m_Device->m_Loads, loads) << "the data is shared, not loaded again";
}

TEST_F(MechanicsSounds, RegisteringANameCreatesItOnce)
{
    // Removes the group made by the fixture, so the registration has to create both the group and
    // the entry.
    m_Holder->DestroyObject(m_Group);
    ASSERT_FALSE(m_Sounds->FindChild("Mechanics Sounds"));
    std::shared_ptr<CHierarchyObject> button = m_Holder->CreateObject("Button", "CGroup", m_Holder->GetRoot());
    button->RegisterMechanicsSound("HO_Finding");
    // The repeated name finds the entry made by the line above, which is why the child count stays
    // at one.
    button->RegisterMechanicsSound("HO_Finding");
    std::shared_ptr<CHierarchyObject> group = m_Sounds->FindChild("Mechanics Sounds");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->IsEditorHidden());
    ASSERT_EQ(group->GetChildCount(), 1u);
    EXPECT_EQ(group->GetChild(0)->GetName(), "HO_Finding");
    EXPECT_EQ(group->GetChild(0)->GetClassName(), "CMechanicsSound");
}

// A registration after the list's group was destroyed, renamed or moved away still ends in the group the
// list plays from, not in the one the last registration used.
TEST_F(MechanicsSounds, RegisteringAgainFollowsTheGroupAfterItChanged)
{
    struct SCase
    {
        const char* m_Change;
        // The lambdas below capture nothing and so convert to plain function pointers. They return
        // void, as ASSERT_TRUE requires; a failure there leaves only the lambda, not the test.
        void (*m_Apply)(SHierarchyHolder&, const std::shared_ptr<CHierarchyObject>& group);
    };
    const SCase cases[] = {
        {"destroyed", [](SHierarchyHolder& holder, const std::shared_ptr<CHierarchyObject>& group)
         { holder->DestroyObject(group); }},
        {"renamed", [](SHierarchyHolder&, const std::shared_ptr<CHierarchyObject>& group)
         { ASSERT_TRUE(group->Rename("Old Sounds")); }},
        {"moved", [](SHierarchyHolder& holder, const std::shared_ptr<CHierarchyObject>& group)
         { ASSERT_TRUE(group->MoveTo(holder->GetRoot(), false)); }},
    };
    std::shared_ptr<CHierarchyObject> button = m_Holder->CreateObject("Button", "CGroup", m_Holder->GetRoot());
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Change);
        // Each pass begins by making sure a group with the entry exists; from the second pass on,
        // it is the group the previous pass ended with.
        button->RegisterMechanicsSound("HO_Finding");
        std::shared_ptr<CHierarchyObject> before = m_Sounds->FindChild("Mechanics Sounds");
        ASSERT_TRUE(before && before->FindChild("HO_Finding"));
        test.m_Apply(m_Holder, before);
        button->RegisterMechanicsSound("HO_Finding");
        std::shared_ptr<CHierarchyObject> after = m_Sounds->FindChild("Mechanics Sounds");
        ASSERT_TRUE(after);
        // The old group is still held by "before", so a new one cannot share its address. After a
        // rename or a move it even keeps its own HO_Finding, yet the name must also appear in the
        // new group.
        EXPECT_NE(after, before);
        EXPECT_TRUE(after->FindChild("HO_Finding"));
    }
    // Shown in the editor, the group is hidden again by the next registration, as it always was.
    std::shared_ptr<CHierarchyObject> group = m_Sounds->FindChild("Mechanics Sounds");
    group->SetEditorHidden(false);
    // The entry already exists by now, so hiding the group does not depend on a new one being
    // added.
    button->RegisterMechanicsSound("HO_Finding");
    EXPECT_TRUE(group->IsEditorHidden());
}

TEST_F(MechanicsSounds, ASecondListStaysUnregistered)
{
    CCapturedLog log;
    auto second = m_Holder->CreateObject<CProject_MechanicsSounds>("Second", m_Holder->GetRoot());
    EXPECT_TRUE(log.HasLine("Second instance of singleton MechanicsSounds"));
    EXPECT_EQ(CProject_MechanicsSounds::GetInstance(), m_Sounds);
    // Both lists have to go, and the fixture's own pointer with them, before the lookup can be
    // expected to come back empty. Playing a name then returns false instead of needing a list.
    m_Holder->DestroyObject(second);
    m_Holder->DestroyObject(m_Sounds);
    m_Sounds.reset();
    EXPECT_FALSE(CProject_MechanicsSounds::GetInstance());
    EXPECT_FALSE(CProject_MechanicsSounds::PlayGameSound("Button_Click"));
}
} // namespace Test
} // namespace Tovra
