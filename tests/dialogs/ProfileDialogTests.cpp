// The player-profile box, the new-profile dialog and the profile checks at start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Dialogs/CCheckProfilesAction.h"
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoCorruptedProfilesDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CEditBox.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/RecordingFeaturePack.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// The profile box with three labels, its buttons and highlight, the dialogs it opens, and the create dialog
// with its edit box.
class ProfileStage : public DialogStage
{
protected:
    void SetUp() override
    {
        DialogStage::SetUp();
        m_AnalyticsScope.emplace(SceneServices().m_FeaturePack, m_Pack);
        m_Box = MakeDialog<CProfileDialog>("ProfileBox");
        std::vector<std::shared_ptr<CHierarchyObject>> labels;
        for (const char* name : {"Name1", "Name2", "Name3"})
        {
            m_Labels.push_back(Make<CLabel>(name, m_Box));
            labels.push_back(m_Labels.back());
        }
        PointList(*m_Box, "Profile Labels", labels);
        m_ActiveName = Make<CLabel>("ActiveName", m_Box);
        Point(*m_Box, "Label with active profile name", *m_ActiveName);
        m_Highlight = Make<CPanel>("Highlight", m_Box);
        Point(*m_Box, "Selected Panel", *m_Highlight);
        for (const char* role : {"New", "Delete", "Select"})
        {
            m_Buttons.push_back(Make<CWidget>(role, m_Box));
            Point(*m_Box, std::string(role) + " Profile Button", *m_Buttons.back());
        }
        EditFieldText(*m_Box, "Profile Click Sound", "profile_click");
        EditFieldText(*m_Box, "Profile Over Sound", "profile_over");
        m_Create = MakeDialog<CCreateNewProfileDialog>("Create");
        m_Edit = Make<CEditBox>("Name", m_Create);
        m_CreateOK = Make<CWidget>("OK", m_Create);
        m_CreateCancel = Make<CWidget>("Cancel", m_Create);
        Point(*m_Create, "Edit Box", *m_Edit);
        Point(*m_Create, "OK Widget", *m_CreateOK);
        Point(*m_Create, "Cancel Widget", *m_CreateCancel);
        EditFieldText(*m_Create, "Default Player Name", "Player");
        EditFieldText(*m_Create, "Inactive Cancel Color", "0.5:0.5:0.5:1");
        for (const char* name : {"CInfoListFullDialog", "CInfoNoProfileSelectedDialog", "CInfoBadProfileNameDialog",
                                 "CQuestionDeleteProfileDialog"})
        {
            auto dialog = m_Dialogs->CreateObject(std::string(name).substr(1), name, m_Dialogs->GetRoot());
            Prepare(*DynamicCast<CDialog>(dialog));
        }
        m_Box->OnLoad();
        m_Create->OnLoad();
        DialogJournal().clear();
    }
    void TearDown() override
    {
        DialogStage::TearDown();
        m_AnalyticsScope.reset();
    }

    std::shared_ptr<CProfile> AddProfile(const std::string& name)
    {
        std::shared_ptr<CProfile> profile = CProfileManager::GetInstance()->CreateNewProfile(name);
        EXPECT_TRUE(profile) << name;
        return profile;
    }
    std::shared_ptr<CDialog> Top() const { return Location()->GetTopDialog(); }
    std::string TopClass() const
    {
        std::shared_ptr<CDialog> top = Top();
        return top ? std::string(top->GetClassName()) : std::string();
    }
    void Click(const std::shared_ptr<CWidget>& widget) { widget->FireClickEvents(CLICK_LEFT, vec2{}); }
    void ShowBox()
    {
        m_Box->CheckProfiles(Location());
        m_Box->ShowDialog(Location(), 0.0f);
    }

    std::shared_ptr<CRecordingFeaturePack> m_Pack = std::make_shared<CRecordingFeaturePack>();
    std::optional<CSceneServiceScope<std::shared_ptr<IFeaturePack>>> m_AnalyticsScope;
    std::shared_ptr<CProfileDialog> m_Box;
    std::vector<std::shared_ptr<CLabel>> m_Labels;
    std::shared_ptr<CLabel> m_ActiveName;
    std::shared_ptr<CPanel> m_Highlight;
    std::vector<std::shared_ptr<CWidget>> m_Buttons;
    std::shared_ptr<CCreateNewProfileDialog> m_Create;
    std::shared_ptr<CEditBox> m_Edit;
    std::shared_ptr<CWidget> m_CreateOK;
    std::shared_ptr<CWidget> m_CreateCancel;
};
} // namespace

// ---- The box -------------------------------------------------------------------------------------------

TEST_F(ProfileStage, TheBoxShowsAsManyProfilesAsItHasLabelsAndAFourthIsTooMany)
{
    AddProfile("Anna");
    AddProfile("Bo");
    AddProfile("Cid");
    EXPECT_EQ(m_Box->GetCapacity(), 3) << "three labels, a maximum of 100";
    ShowBox();
    EXPECT_EQ(m_Labels[0]->GetText(), "Cid") << "a new profile goes first";
    EXPECT_EQ(m_Labels[2]->GetText(), "Anna");
    Click(m_Buttons[0]);
    EXPECT_EQ(TopClass(), "CInfoListFullDialog");
    EXPECT_TRUE(m_Box->IsVisible()) << "the box stays up under the notice";
}

// More players than labels: the labels that exist show the first players and the box goes on working; it
// neither freezes nor asks for a new profile.
TEST_F(ProfileStage, MorePlayersThanLabelsFillTheLabelsThatExist)
{
    for (const char* name : {"Anna", "Bo", "Cid", "Dag"})
        AddProfile(name);
    CCapturedLog log;
    EXPECT_FALSE(m_Box->CheckProfiles(Location()));
    EXPECT_EQ(m_Box->GetShownProfileCount(), 4);
    EXPECT_EQ(m_Labels[0]->GetText(), "Dag");
    EXPECT_EQ(m_Labels[2]->GetText(), "Bo");
    EXPECT_FALSE(Top()) << "no new profile is asked for";
    Click(m_Buttons[0]);
    EXPECT_EQ(TopClass(), "CInfoListFullDialog");
}

// A click on a free label does nothing; one click on a name moves the highlight, a second one on the same
// name makes that player active and closes the box. Only a change of player is reported.
TEST_F(ProfileStage, OneClickPicksASecondActivatesAndAFreeLabelDoesNothing)
{
    std::shared_ptr<CProfile> anna = AddProfile("Anna");
    std::shared_ptr<CProfile> bo = AddProfile("Bo");
    ShowBox();
    ASSERT_EQ(CProfileManager::GetInstance()->GetActiveProfile(), anna) << "the first made is active";
    ASSERT_EQ(m_Box->GetSelectedIndex(), 1);
    m_Pack->m_Analytics->m_Events.clear();
    m_Sounds->m_Played.clear();
    Click(m_Labels[2]);
    EXPECT_TRUE(m_Sounds->m_Played.empty());
    EXPECT_EQ(m_Box->GetSelectedIndex(), 1);

    Click(m_Labels[1]);
    EXPECT_TRUE(m_Pack->m_Analytics->m_Events.empty()) << "the active player again";
    EXPECT_TRUE(m_Box->IsTransitioning()) << "a click on the picked name activates it and closes the box";
    RunSeconds(CDialog::kDialogTime);
    ShowBox();
    m_Sounds->m_Played.clear();
    Click(m_Labels[0]);
    EXPECT_EQ(m_Box->GetSelectedIndex(), 0);
    EXPECT_EQ(m_Highlight->GetPositionAbsolute(), m_Labels[0]->GetPositionAbsolute());
    EXPECT_EQ(CProfileManager::GetInstance()->GetActiveProfile(), anna) << "only the highlight moved";
    EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"profile_click"}));
    Click(m_Labels[0]);
    EXPECT_EQ(CProfileManager::GetInstance()->GetActiveProfile(), bo);
    EXPECT_EQ(m_ActiveName->GetText(), "Bo");
    EXPECT_EQ(m_Pack->m_Analytics->m_Events, (std::vector<std::string>{"ce_profilechange()"}));
    EXPECT_TRUE(m_Box->IsTransitioning()) << "closing";
}

TEST_F(ProfileStage, NamesAreShownAsTypedNotLookedUpInTheDictionary)
{
    AddProfile("CORRUPTED_PROFILE_NAME");
    ShowBox();
    EXPECT_EQ(m_Labels[0]->GetText(), "CORRUPTED_PROFILE_NAME");
    EXPECT_FALSE(m_Labels[0]->IsTranslated());
    EXPECT_FALSE(m_ActiveName->IsTranslated());
}

// Every update of the box writes the profiles once.
TEST_F(ProfileStage, EachUpdateWritesTheProfilesOnce)
{
    AddProfile("Anna");
    CCapturedLog log;
    m_Box->UpdateProfilesFromManager();
    EXPECT_EQ(log.Count("Saving profiles"), 1);
}

// The box's write of the profiles puts each file in place whole: a file whose text changes is written aside
// and renamed over the old one (a new file where the old one was), with nothing left aside, so a crash in
// the middle leaves the old file. A file whose text stays is not written at all.
TEST_F(ProfileStage, TheBoxWritesTheProfilesAsideAndRenamesThemIntoPlace)
{
    AddProfile("Anna");
    m_Box->UpdateProfilesFromManager();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::string folder;
    ASSERT_TRUE(ResolveWritePath(profiles->GetProfileDirectory(), folder));
    const auto snapshot = [&folder]
    {
        std::map<std::string, std::pair<ino_t, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            struct stat status{};
            if (entry.path().extension() != ".prf" || ::stat(entry.path().c_str(), &status) != 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {
                status.st_ino, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
        }
        return files;
    };
    const auto before = snapshot();
    ASSERT_FALSE(before.empty()) << folder;
    // The old files are held open until the end, so that their numbers stay theirs: a file written aside
    // twice (once as the player is added, once by the box) could otherwise be given back the number its
    // first rename freed, and look written in place.
    std::vector<std::ifstream> held;
    for (const auto& [name, file] : before)
        held.emplace_back(std::filesystem::path(folder) / name, std::ios::binary);
    AddProfile("Bo");
    m_Box->UpdateProfilesFromManager();
    const auto after = snapshot();
    size_t changed = 0;
    for (const auto& [name, file] : after)
    {
        const auto old = before.find(name);
        if (old == before.end() || old->second.second == file.second)
            continue;
        ++changed;
        EXPECT_NE(file.first, old->second.first) << name << " was written in place";
    }
    EXPECT_GE(changed, 1u) << "the new player changed the profiles' files";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ProfileStage, ASecondBoxIsReportedAndTakesOver)
{
    CCapturedLog log;
    std::shared_ptr<CProfileDialog> second = Make<CProfileDialog>("SecondBox");
    EXPECT_EQ(log.CountLine("Instance of ProfileBox already exist!"), 1);
    EXPECT_EQ(CProfileDialog::GetInstance(), second);
    m_Dialogs->DestroyObject(second);
    EXPECT_FALSE(CProfileDialog::GetInstance());
}

// Deleting asks first; deleting the last player closes the box and asks for a new profile.
TEST_F(ProfileStage, DeletingTheLastPlayerOpensTheCreateDialog)
{
    AddProfile("Anna");
    ShowBox();
    m_Box->SetSelectedIndex(-1);
    Click(m_Buttons[1]);
    EXPECT_EQ(TopClass(), "CInfoNoProfileSelectedDialog");
    RunSeconds(CDialog::kDialogTime);
    Top()->HideDialog(false, 0.0f);
    m_Box->SetSelectedIndex(0);
    Click(m_Buttons[1]);
    ASSERT_EQ(TopClass(), "CQuestionDeleteProfileDialog");
    RunSeconds(CDialog::kDialogTime);
    Top()->HideDialog(false, 0.0f);
    EXPECT_EQ(CProfileManager::GetInstance()->GetProfileCount(), 0u);
    EXPECT_EQ(TopClass(), "CCreateNewProfileDialog");
    EXPECT_FALSE(m_Box->IsVisible() && !m_Box->IsTransitioning());
}

// Deleting the active player leaves the last healthy one of the list active, and the box shows that one.
TEST_F(ProfileStage, DeletingTheActivePlayerLeavesTheLastHealthyOneActive)
{
    std::shared_ptr<CProfile> anna = AddProfile("Anna");
    AddProfile("Bo");
    std::shared_ptr<CProfile> cid = AddProfile("Cid");
    CProfileManager::GetInstance()->SetActiveProfile(cid);
    ShowBox();
    // Damaged after the checks at start, which would have set it aside.
    anna->MarkCorrupted();
    ASSERT_EQ(m_Box->GetSelectedIndex(), 0) << "Cid first";
    RunSeconds(CDialog::kDialogTime);
    Click(m_Buttons[1]);
    ASSERT_EQ(TopClass(), "CQuestionDeleteProfileDialog");
    RunSeconds(CDialog::kDialogTime);
    Top()->HideDialog(false, 0.0f);
    ASSERT_EQ(CProfileManager::GetInstance()->GetProfileCount(), 2u);
    EXPECT_EQ(CProfileManager::GetInstance()->GetActiveProfile()->GetPlayerName(), "Bo");
    EXPECT_EQ(m_Box->GetSelectedIndex(), 0);
    EXPECT_EQ(m_ActiveName->GetText(), "Bo");
    EXPECT_EQ(m_Labels[0]->GetText(), "Bo");
    EXPECT_EQ(m_Labels[1]->GetText(), "Anna");
    EXPECT_EQ(m_Labels[2]->GetText(), "");
}

// ---- Creating a profile ----------------------------------------------------------------------------------

// The proposal is the default name, numbered past the names in use whatever their letter case; the first
// typed character replaces it, a caret move first keeps it for editing.
TEST_F(ProfileStage, TheProposalIsTheFirstFreeNumberedDefaultNameAndGoesAtTheFirstKey)
{
    AddProfile("player");
    AddProfile("Player1");
    EXPECT_EQ(m_Create->MakeUniqueDefaultName(), "Player2");
    for (const bool moveFirst : {false, true})
    {
        SCOPED_TRACE(moveFirst);
        m_Create->ShowDialog(Location(), 0.0f);
        EXPECT_EQ(m_Edit->GetText(), "Player2");
        m_Edit->SetActive(true);
        if (moveFirst)
            m_Edit->KeyboardKeyDown(CEditBox::kKeyLeft);
        m_Edit->KeyboardChar('x');
        EXPECT_EQ(m_Edit->GetText(), moveFirst ? "Playerx2" : "x");
        m_Create->HideDialog(true, 0.0f);
        Location()->HideDialog(nullptr, true, 0.0f);
    }
}

// A name of blanks or one that differs from a player's only in letter case is refused with the bad-name
// notice over the dialog, which keeps the typed name.
TEST_F(ProfileStage, BlankNamesAndCaseTwinsAreRefused)
{
    AddProfile("Anna");
    ShowBox();
    Location()->HideDialog(nullptr, false, 0.0f);
    for (const char* name : {"   ", "ANNA"})
    {
        SCOPED_TRACE(name);
        m_Create->ShowDialog(Location(), 0.0f);
        m_Edit->SetText(name);
        Click(m_CreateOK);
        EXPECT_EQ(TopClass(), "CInfoBadProfileNameDialog");
        EXPECT_EQ(m_Edit->GetText(), name);
        EXPECT_FALSE(m_Create->IsProfileCreated());
        Location()->HideDialog(nullptr, true, 0.0f);
    }
    m_Create->ShowDialog(Location(), 0.0f);
    m_Edit->SetText("Bo");
    CCapturedLog log;
    Click(m_CreateOK);
    EXPECT_EQ(log.CountLine("Creating new profile Bo"), 1);
    EXPECT_TRUE(m_Create->IsProfileCreated());
    EXPECT_EQ(CProfileManager::GetInstance()->GetActiveProfile()->GetPlayerName(), "Bo");
}

// With a player, cancel goes back to the box; without one the dialog stays, its cancel widget disabled in its
// inactive colour, and the back key takes the default name.
TEST_F(ProfileStage, CancelReturnsToTheBoxOnlyOnceAPlayerExists)
{
    m_Create->ShowDialog(Location(), 0.0f);
    EXPECT_FALSE(m_CreateCancel->IsEnabled());
    EXPECT_FLOAT_EQ(m_CreateCancel->GetColor().r, 0.5f);
    EXPECT_FALSE(m_Create->CanCancelByKey());
    m_Create->HideDialog(true, 0.0f);
    EXPECT_EQ(Top(), m_Create) << "no way back without a player";
    m_Edit->SetText("typed");
    CCapturedLog log;
    m_Project->HandleKey(kKeyEscape, 0, false);
    EXPECT_EQ(log.CountLine("Creating new profile Player"), 1) << "the back key takes the default name";
    RunSeconds(CDialog::kDialogTime);

    m_Create->ShowDialog(Location(), 0.0f);
    EXPECT_TRUE(m_CreateCancel->IsEnabled());
    EXPECT_FLOAT_EQ(m_CreateCancel->GetColor().r, 1.0f);
    Click(m_CreateCancel);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(Top(), m_Box) << "back to the box";
}

// The box hears of a create dialog it opened once, even when an earlier opening showed nothing (there was no
// hierarchy to show it in) and so never hid.
TEST_F(ProfileStage, TheCreateDialogIsConnectedToTheBoxOnce)
{
    AddProfile("Anna");
    m_Box->ShowCreateNewProfileDialog(nullptr);
    EXPECT_FALSE(Top());
    m_Box->ShowCreateNewProfileDialog(Location());
    EXPECT_EQ(Top(), m_Create);
    EXPECT_EQ(m_Create->GetTrigger("OnHide")->GetCount(), 1u);
    RunSeconds(CDialog::kDialogTime);
    m_Create->HideDialog(true, 0.0f);
    EXPECT_EQ(m_Create->GetTrigger("OnHide")->GetCount(), 0u) << "the box lets go once it has heard";
}

// ---- The checks at start --------------------------------------------------------------------------------

namespace
{
class ProfileChecks : public ProfileStage
{
protected:
    void SetUp() override
    {
        ProfileStage::SetUp();
        m_Action = Location()->CreateObject<CCheckProfilesAction>("Checks", TopScene());
        m_NoSound = MakeDialog<CInfoNoSoundCardDialog>("NoSound");
        m_Notice = MakeDialog<CInfoCorruptedProfilesDialog>("Corrupted");
        std::vector<std::shared_ptr<CHierarchyObject>> labels;
        for (const char* name : {"Line1", "Line2", "Line3"})
        {
            m_NoticeLabels.push_back(Make<CLabel>(name, m_Notice));
            labels.push_back(m_NoticeLabels.back());
        }
        PointList(*m_Notice, "Profile Labels", labels);
    }

    std::shared_ptr<CCheckProfilesAction> m_Action;
    std::shared_ptr<CInfoNoSoundCardDialog> m_NoSound;
    std::shared_ptr<CInfoCorruptedProfilesDialog> m_Notice;
    std::vector<std::shared_ptr<CLabel>> m_NoticeLabels;
};
} // namespace

TEST_F(ProfileChecks, WithSoundAndPlayersNothingShowsAndTheStepsRunOut)
{
    ASSERT_TRUE(SoundServices().m_Device) << "the test's sound output";
    AddProfile("Anna");
    EXPECT_TRUE(m_Action->FireAction());
    EXPECT_EQ(m_Action->GetStep(), 3);
    EXPECT_FALSE(Top());
    EXPECT_TRUE(m_Box->AreChecksDone());
}

// Without sound output the notice comes first; the profile checks run once it hides, and here ask for a
// first player, where the action stops.
TEST_F(ProfileChecks, WithoutSoundTheNoticeComesFirstAndTheProfilesAfterIt)
{
    CServiceScope<std::shared_ptr<IAudioDevice>> noDevice(SoundServices().m_Device, nullptr);
    EXPECT_TRUE(m_Action->FireAction());
    EXPECT_EQ(Top(), m_NoSound);
    EXPECT_EQ(m_Action->GetStep(), 1);
    EXPECT_FALSE(m_Box->AreChecksDone());
    RunSeconds(CDialog::kDialogTime);
    m_NoSound->HideDialog(false, 0.0f);
    EXPECT_TRUE(m_Box->AreChecksDone());
    EXPECT_EQ(Top(), m_Create) << "no player yet";
    EXPECT_EQ(m_Action->GetStep(), 2);
    m_Action->CurrentDialogHiden(SEventCallInfo{});
    EXPECT_EQ(m_Action->GetStep(), 3) << "later calls only count the step";
}

// Corrupted profiles are listed with their places in the list, taken off it, and their files and saves go
// into "corrupted/" of the profile folder instead of being deleted.
TEST_F(ProfileChecks, CorruptedProfilesAreListedTakenOffAndTheirFilesSetAside)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    for (const char* name : {"Dag", "Cid", "Bo", "Anna"})
        AddProfile(name);
    ASSERT_TRUE(profiles->SaveProfiles());
    const std::string folder = profiles->GetProfileDirectory();
    // Read back from their files, as at start, with a save of the first player.
    CServiceScope<std::shared_ptr<CProfileManager>> fresh(SceneServices().m_ProfileManager,
                                                          std::make_shared<CProfileManager>());
    CProfileManager::GetInstance()->SetProject(m_Project);
    CProfileManager::GetInstance()->SetGameFolder(m_Project->GetProfileFolderName());
    CProfileManager::GetInstance()->SetCompanyFolder(m_Project->GetCompanyName());
    ASSERT_EQ(CProfileManager::GetInstance()->GetProfileDirectory(), folder);
    ASSERT_TRUE(CProfileManager::GetInstance()->LoadProfiles());
    std::shared_ptr<CProfileManager> loaded = CProfileManager::GetInstance();
    ASSERT_EQ(loaded->GetProfileCount(), 4u);
    std::string save;
    ASSERT_TRUE(ResolveWritePath(folder + loaded->GetProfile(0)->GetSaveFileName(0) + ".nlo", save));
    std::ofstream(save) << "save";
    for (int32_t index : {0, 1, 3})
        loaded->GetProfile(index)->MarkCorrupted();
    std::string mainFile;
    ASSERT_TRUE(ResolveWritePath(loaded->GetProfile(0)->GetLoadedMainPath(), mainFile));

    EXPECT_TRUE(m_Box->CheckProfiles(Location()));
    EXPECT_EQ(Top(), m_Notice);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(m_NoticeLabels[line]->GetText(), "CORRUPTED_PROFILE_NAME " + std::to_string(line == 2 ? 4 : line + 1));
    EXPECT_EQ(loaded->GetProfileCount(), 1u);
    EXPECT_EQ(loaded->GetProfile(0)->GetPlayerName(), "Cid");
    std::string aside;
    ASSERT_TRUE(ResolveWritePath(folder + "corrupted", aside));
    EXPECT_TRUE(std::filesystem::exists(aside + "/" + std::filesystem::path(save).filename().string()))
        << "the save is kept";
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_TRUE(std::filesystem::exists(aside + "/" + std::filesystem::path(mainFile).filename().string()));

    RunSeconds(CDialog::kDialogTime);
    m_Notice->HideDialog(false, 0.0f);
    for (const std::shared_ptr<CLabel>& label : m_NoticeLabels)
        EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(m_Notice->GetNamesAdded(), 0);
    std::filesystem::remove_all(aside);
    loaded->SetActiveProfile(nullptr);
    while (loaded->GetProfileCount() > 0 && loaded->DeleteProfile(loaded->GetProfile(0)))
    {
    }
}

TEST_F(ProfileChecks, MoreNamesThanLabelsAreReported)
{
    CCapturedLog log;
    for (int name = 0; name < 4; ++name)
        m_Notice->AddProfileName("name");
    EXPECT_EQ(log.CountLine("Too many labels in CorruptedProfilesDialog!"), 1);
    EXPECT_EQ(m_Notice->GetNamesAdded(), 3);
}
} // namespace Tovra::Test
