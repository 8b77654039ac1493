// The difficulty dialogs, on their own and opened by the options dialog, and the options' difficulty section.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kUnsupportedLine =
    "Object of unsupported type CWidget used as difficulty level checkbox/button in dialog";
const char* const kSwitchFields[] = {" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"};
const char* const kRowFields[] = {" Casual ", "Advanced ", "Expert "};

// A player and the widgets of a difficulty dialog: three check boxes and three description panels, with
// probes under the difficulty dialog's own two action lists.
class DifficultyStage : public DialogStage
{
protected:
    void SetUp() override
    {
        DialogStage::SetUp();
        m_Player = CProfileManager::GetInstance()->CreateNewProfile("Anna");
        ASSERT_TRUE(m_Player);
        CProfileManager::GetInstance()->SetActiveProfile(m_Player);
    }

    // The level widgets of the dialog; a switch of the row given is a plain widget.
    template <class TDialog>
    void AddLevelWidgets(TDialog& dialog, int plainRow = -1)
    {
        std::shared_ptr<CHierarchyObject> parent = dialog.template GetSelfAs<CHierarchyObject>();
        for (int row = 0; row < 3; ++row)
        {
            const std::string name = std::to_string(row);
            std::shared_ptr<CWidget> box = row == plainRow ? Make<CWidget>("Plain" + name, parent)
                                                           : Make<CCheckbox>("Box" + name, parent);
            Point(dialog, kSwitchFields[row], *box);
            m_Switches.push_back(box);
            std::shared_ptr<CWidget> description = Make<CWidget>("About" + name, parent);
            Point(dialog, kRowFields[row], *description, "Description Labels");
            m_Descriptions.push_back(description);
        }
    }
    std::shared_ptr<CCheckbox> Box(int row) const { return DynamicCast<CCheckbox>(m_Switches[row]); }
    std::vector<bool> Checked() const
    {
        std::vector<bool> states;
        for (int row = 0; row < 3; ++row)
            states.push_back(Box(row) && Box(row)->IsChecked());
        return states;
    }
    std::vector<bool> Described() const
    {
        std::vector<bool> states;
        for (const std::shared_ptr<CWidget>& description : m_Descriptions)
            states.push_back(description->IsVisible());
        return states;
    }
    // The difficulty level dialog with OK, Cancel, the level widgets and the probes.
    std::shared_ptr<CDifficultyLevelDialog> MakeLevelDialog(int plainRow = -1)
    {
        std::shared_ptr<CDifficultyLevelDialog> dialog = MakeDialog<CDifficultyLevelDialog>("Difficulty");
        m_LevelOK = Make<CWidget>("OK", dialog);
        m_LevelCancel = Make<CWidget>("Cancel", dialog);
        Point(*dialog, "OK Widget", *m_LevelOK);
        Point(*dialog, "Cancel Widget", *m_LevelCancel);
        AddLevelWidgets(*dialog, plainRow);
        for (const char* list : {"OnAcceptInGame", "OnAcceptBeforeGameStart"})
            Make<CDialogProbeAction>(std::string(list) + "_probe", dialog);
        EditFieldText(*dialog, "Widget Click Sound", "click");
        return dialog;
    }
    std::shared_ptr<CPlayGameDifficultyDialog> MakePlayDialog()
    {
        std::shared_ptr<CPlayGameDifficultyDialog> dialog = MakeDialog<CPlayGameDifficultyDialog>("PlayDifficulty");
        m_PlayOK = Make<CWidget>("OK", dialog);
        m_PlayCancel = Make<CWidget>("Cancel", dialog);
        Point(*dialog, "OK Widget", *m_PlayOK);
        Point(*dialog, "Cancel Widget", *m_PlayCancel);
        AddLevelWidgets(*dialog);
        return dialog;
    }
    void Show(CDialog& dialog)
    {
        dialog.ShowDialog(Location(), 0.0f);
        RunSeconds(CDialog::kDialogTime);
    }
    void Click(const std::shared_ptr<CWidget>& widget)
    {
        widget->FireClickEvents(CLICK_LEFT, vec2{});
        RunSeconds(CDialog::kDialogTime);
    }

    std::shared_ptr<CProfile> m_Player;
    std::vector<std::shared_ptr<CWidget>> m_Switches;
    std::vector<std::shared_ptr<CWidget>> m_Descriptions;
    std::shared_ptr<CWidget> m_LevelOK;
    std::shared_ptr<CWidget> m_LevelCancel;
    std::shared_ptr<CWidget> m_PlayOK;
    std::shared_ptr<CWidget> m_PlayCancel;
};

class DifficultyInGame : public DifficultyStage
{
protected:
    bool InGameContent() const override { return true; }
};

// Collects what the content check reports.
class CReportCollector final : public IContentErrorReporter
{
public:
    void Report(const std::string& message, const std::string& path, uint32_t, CRttiClass*) override
    {
        m_Reports.push_back(message + " | " + path);
    }
    std::vector<std::string> m_Reports;
};

void SetText(CRttiClass& object, const char* group, const char* field, const char* text)
{
    const std::shared_ptr<IProperty> property = object.FindProperty(field, group);
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetValueFromText(text)) << field;
}
} // namespace

// ---- The difficulty level dialog ---------------------------------------------------------------------------

// A player at the legacy expert level: no switch lights and no description changes when the dialog shows,
// and OK before a game writes the level back unchanged.
TEST_F(DifficultyStage, ALegacyExpertPlayerLightsNoSwitchAndOKWritesTheLevelBack)
{
    m_Player->SetDifficulty(kDifficultyLegacyExpert);
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog();
    m_Descriptions[1]->Hide();
    m_Descriptions[2]->Hide();
    dialog->OnLoad();
    Show(*dialog);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Described(), (std::vector<bool>{true, false, false})) << "as they were";
    DialogJournal().clear();
    CCapturedLog log;
    m_LevelOK->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(log.CountLine("Difficulty Level changed to: 2"), 1);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyLegacyExpert);
    EXPECT_EQ(JournalWith("action OnAcceptBeforeGameStart_probe").size(), 1u);
    EXPECT_TRUE(JournalWith("action OnAcceptInGame_probe").empty());
    EXPECT_TRUE(dialog->IsTransitioning());
}

// Shown directly, the dialog lights the player's level with its click sound and shows only its description;
// OK before a game stores the level chosen.
TEST_F(DifficultyStage, ShowingLightsThePlayersLevelAndOKStoresTheChoice)
{
    m_Player->SetDifficulty(kDifficultyAdvanced);
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog();
    dialog->OnLoad();
    m_Sounds->m_Played.clear();
    Show(*dialog);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Described(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"click"}));
    Box(2)->SetChecked(true);
    EXPECT_EQ(dialog->GetSelectedLevel(), kDifficultyExpert);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Described(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyAdvanced) << "nothing stored before OK";
    // A click on the chosen level's switch keeps it on.
    Box(2)->SetChecked(false);
    EXPECT_TRUE(Box(2)->IsChecked());
    Click(m_LevelOK);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyExpert);
}

// With a custom widget for a level, that widget chooses it and the level's switch only shows the state.
TEST_F(DifficultyStage, ACustomWidgetChoosesWhileItsSwitchIgnoresInput)
{
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog();
    std::shared_ptr<CWidget> custom = Make<CWidget>("AdvancedCustom", dialog);
    Point(*dialog, "Advanced ", *custom, "Custom Input Widgets");
    dialog->OnLoad();
    EXPECT_TRUE(m_Switches[1]->IsNoInput());
    EXPECT_FALSE(m_Switches[0]->IsNoInput());
    Show(*dialog);
    ASSERT_EQ(dialog->GetSelectedLevel(), kDifficultyCasual);
    Box(1)->SetChecked(true);
    EXPECT_EQ(dialog->GetSelectedLevel(), kDifficultyCasual) << "the switch is not heard";
    custom->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(dialog->GetSelectedLevel(), kDifficultyAdvanced);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Described(), (std::vector<bool>{false, true, false}));
}

// A switch of another class is reported each time the dialog tries to set it, and left alone.
TEST_F(DifficultyStage, ASwitchOfAnotherClassIsReported)
{
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog(0);
    {
        CCapturedLog log;
        dialog->OnLoad();
        EXPECT_EQ(log.CountLine(kUnsupportedLine), 1) << "the player's level set at load";
    }
    CCapturedLog log;
    Show(*dialog);
    EXPECT_EQ(log.CountLine(kUnsupportedLine), 1);
    EXPECT_FALSE(CDifficultyLevelDialog::ChangeWidgetState(m_Switches[0], true));
    EXPECT_FALSE(CPlayGameDifficultyDialog::ChangeWidgetStateNoTriggers(m_Switches[0], true));
    EXPECT_EQ(log.CountLine(kUnsupportedLine), 3);
}

TEST_F(DifficultyStage, CancelStoresNothing)
{
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog();
    dialog->OnLoad();
    Show(*dialog);
    Box(2)->SetChecked(true);
    DialogJournal().clear();
    Click(m_LevelCancel);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
    EXPECT_TRUE(JournalWith("action OnAccept").empty());
    EXPECT_FALSE(dialog->IsVisible());
}

// While a game runs, OK of a dialog the options did not open closes it and changes nothing; opened by the
// options, it fires its in-game list and leaves the storing to them.
TEST_F(DifficultyInGame, OKInAGameChangesNothing)
{
    ASSERT_TRUE(m_Project->GetCurrentGameContent());
    std::shared_ptr<CDifficultyLevelDialog> dialog = MakeLevelDialog();
    dialog->OnLoad();
    Show(*dialog);
    Box(2)->SetChecked(true);
    DialogJournal().clear();
    CCapturedLog log;
    m_LevelOK->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(dialog->IsTransitioning());
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
    EXPECT_TRUE(JournalWith("action OnAcceptInGame_probe").empty());
    EXPECT_TRUE(JournalWith("action OnAcceptBeforeGameStart_probe").empty());
    EXPECT_EQ(log.Count("Difficulty Level changed"), 0);
    RunSeconds(CDialog::kDialogTime);

    dialog->MarkOpenedFromOptions();
    Show(*dialog);
    Box(1)->SetChecked(true);
    DialogJournal().clear();
    Click(m_LevelOK);
    EXPECT_EQ(JournalWith("action OnAcceptInGame_probe").size(), 1u);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
    EXPECT_FALSE(dialog->IsOpenedFromOptions()) << "cleared by the close";
}

// ---- The play-game difficulty dialog -------------------------------------------------------------------

// Every show reads the player's level again, so a choice that was cancelled is gone; accepting stores it.
TEST_F(DifficultyStage, ThePlayGameDialogReadsThePlayerAgainAfterACancel)
{
    m_Player->SetDifficulty(kDifficultyAdvanced);
    std::shared_ptr<CPlayGameDifficultyDialog> dialog = MakePlayDialog();
    dialog->OnLoad();
    m_Sounds->m_Played.clear();
    Show(*dialog);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Described(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(m_Sounds->m_Played.empty()) << "set without a sound";
    Box(2)->SetChecked(true);
    EXPECT_EQ(dialog->GetDifficultyLevel(), kDifficultyExpert);
    Click(m_PlayCancel);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyAdvanced);
    Show(*dialog);
    EXPECT_EQ(dialog->GetDifficultyLevel(), kDifficultyAdvanced);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    Box(0)->SetChecked(true);
    Click(m_PlayOK);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
}

TEST_F(DifficultyStage, ThePlayGameDialogShowsNoLevelForTheLegacyExpert)
{
    m_Player->SetDifficulty(kDifficultyLegacyExpert);
    std::shared_ptr<CPlayGameDifficultyDialog> dialog = MakePlayDialog();
    dialog->OnLoad();
    Show(*dialog);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Described(), (std::vector<bool>{false, false, false}));
    Click(m_PlayOK);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyLegacyExpert);
}

// ---- The options' difficulty section ---------------------------------------------------------------------

namespace
{
// Options with OK, Cancel and a difficulty section, the button way or the deprecated switch.
class OptionsDifficulty : public DifficultyStage
{
protected:
    void MakeOptions(bool button)
    {
        m_Options = MakeDialog<COptionsDialog>("Options");
        m_OK = Make<CWidget>("OptionsOK", m_Options);
        m_Cancel = Make<CWidget>("OptionsCancel", m_Options);
        Point(*m_Options, "OK Widget", *m_OK);
        Point(*m_Options, "Cancel Widget", *m_Cancel);
        m_Label = Make<CLabel>("Level", m_Options);
        Point(*m_Options, "Current difficulty label", *m_Label);
        if (button)
        {
            m_Change = Make<CWidget>("Change", m_Options);
            Point(*m_Options, "Change difficulty button", *m_Change);
        }
        else
        {
            m_Expert = Make<CCheckbox>("Expert", m_Options);
            Point(*m_Options, "Expert mode checkbox", *m_Expert);
        }
    }

    std::shared_ptr<COptionsDialog> m_Options;
    std::shared_ptr<CWidget> m_OK;
    std::shared_ptr<CWidget> m_Cancel;
    std::shared_ptr<CLabel> m_Label;
    std::shared_ptr<CWidget> m_Change;
    std::shared_ptr<CCheckbox> m_Expert;
};
} // namespace

// The button opens the play-game dialog at the pending level; its choice becomes pending and is named, and
// only the options' OK stores it.
TEST_F(OptionsDifficulty, AChoiceIsStoredByTheOptionsOKOnly)
{
    MakeOptions(true);
    std::shared_ptr<CPlayGameDifficultyDialog> play = MakePlayDialog();
    play->OnLoad();
    m_Options->OnLoad();
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept);
        Show(*m_Options);
        EXPECT_EQ(m_Label->GetText(), "Casual");
        Click(m_Change);
        ASSERT_EQ(Location()->GetTopDialog(), play);
        EXPECT_TRUE(play->IsOpenedFromOptions());
        EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
        Box(1)->SetChecked(true);
        Click(m_PlayOK);
        EXPECT_EQ(m_Options->GetPendingDifficulty(), kDifficultyAdvanced);
        EXPECT_EQ(m_Label->GetText(), "Advanced");
        EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual) << "the options have not closed";
        EXPECT_FALSE(m_Options->GetOpenDifficultyDialog());
        Click(accept ? m_OK : m_Cancel);
        EXPECT_EQ(m_Player->GetDifficulty(), accept ? kDifficultyAdvanced : kDifficultyCasual);
    }
}

// A cancelled difficulty dialog leaves the pending level and the label as they were.
TEST_F(OptionsDifficulty, ACancelledChoiceChangesNothing)
{
    MakeOptions(true);
    std::shared_ptr<CDifficultyLevelDialog> level = MakeLevelDialog();
    level->OnLoad();
    m_Options->OnLoad();
    Show(*m_Options);
    Click(m_Change);
    ASSERT_EQ(Location()->GetTopDialog(), level) << "the level dialog when there is no play-game dialog";
    Box(2)->SetChecked(true);
    Click(m_LevelCancel);
    EXPECT_EQ(m_Options->GetPendingDifficulty(), kDifficultyCasual);
    EXPECT_EQ(m_Label->GetText(), "Casual");
    EXPECT_FALSE(m_Options->GetOpenDifficultyDialog());
    Click(m_OK);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
}

// The deprecated switch stores the legacy expert level at once; the options' Cancel puts the old one back.
TEST_F(OptionsDifficulty, TheDeprecatedSwitchStoresAtOnce)
{
    MakeOptions(false);
    m_Options->OnLoad();
    Show(*m_Options);
    CCapturedLog log;
    m_Expert->SetChecked(true);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyLegacyExpert);
    EXPECT_EQ(log.CountLine("Difficulty changed to: 2"), 1);
    Click(m_Cancel);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyCasual);
}

TEST_F(OptionsDifficulty, TheLegacyExpertLevelIsNamedExpertWithAWarning)
{
    m_Player->SetDifficulty(kDifficultyLegacyExpert);
    MakeOptions(false);
    m_Options->OnLoad();
    CCapturedLog log;
    Show(*m_Options);
    EXPECT_EQ(log.CountLine("You are using legacy expert mode"), 1);
    EXPECT_EQ(m_Label->GetText(), "Expert");
    EXPECT_TRUE(m_Expert->IsChecked());
}

// An empty level text shows the level's own name as the key, and the content check reports it.
TEST_F(OptionsDifficulty, AnEmptyLevelTextIsReported)
{
    MakeOptions(true);
    SetText(*m_Options, "Difficulty level texts", "Casual", "LEVEL_CASUAL");
    SetText(*m_Options, "Difficulty level texts", "Expert", "LEVEL_EXPERT");
    m_Player->SetDifficulty(kDifficultyAdvanced);
    m_Options->OnLoad();
    EXPECT_EQ(m_Label->GetText(), "Advanced");
    EXPECT_TRUE(m_Label->IsTranslated()) << "a dictionary key";
    CReportCollector reports;
    EXPECT_FALSE(m_Options->CheckContent(reports));
    EXPECT_EQ(reports.m_Reports, (std::vector<std::string>{"Options Dialog's errors | " + m_Options->GetPath() +
                                                           ": \"Advanced\" difficulty level text is empty"}));
    SetText(*m_Options, "Difficulty level texts", "Advanced", "LEVEL_ADVANCED");
    CReportCollector clean;
    EXPECT_TRUE(m_Options->CheckContent(clean));
    EXPECT_TRUE(clean.m_Reports.empty());
}
} // namespace Tovra::Test
