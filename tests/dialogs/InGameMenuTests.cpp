// The in-game menu: its buttons, the dialogs it opens over itself, and the back-to-menu question.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CInGameMenuDialog.h"
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/Dialogs/CSimpleDialogs.h"
#include "core/Source/RTTI/CTrigger.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// A menu with two continue widgets and one of each other role, the options, the help and the question.
class InGameMenu : public DialogStage
{
protected:
    bool InGameContent() const override { return true; }
    void SetUp() override
    {
        DialogStage::SetUp();
        m_Menu = MakeDialog<CInGameMenuDialog>("Menu");
        for (const char* name : {"Continue", "Resume"})
            m_Continue.push_back(Make<CWidget>(name, m_Menu));
        PointList(*m_Menu, "Continue Widget", {m_Continue[0], m_Continue[1]});
        m_OptionsButton = Make<CWidget>("OptionsButton", m_Menu);
        m_HelpButton = Make<CWidget>("HelpButton", m_Menu);
        m_QuitButton = Make<CWidget>("QuitButton", m_Menu);
        PointList(*m_Menu, "Options Widget", {m_OptionsButton});
        PointList(*m_Menu, "Help Widget", {m_HelpButton});
        PointList(*m_Menu, "Back To Menu Widget Widget", {m_QuitButton});
        EditFieldText(*m_Menu, "Widget Click Sound", "click");
        m_Options = MakeDialog<COptionsDialog>("Options");
        m_Help = MakeDialog<CHelpDialog>("Help");
        m_Question = MakeDialog<CQuestionBackToMenuDialog>("Question");
        m_Yes = Make<CWidget>("Yes", m_Question);
        m_No = Make<CWidget>("No", m_Question);
        Point(*m_Question, "OK Widget", *m_Yes);
        Point(*m_Question, "Cancel Widget", *m_No);
        for (CDialog* dialog : {static_cast<CDialog*>(m_Menu.get()), static_cast<CDialog*>(m_Options.get()),
                                static_cast<CDialog*>(m_Help.get()), static_cast<CDialog*>(m_Question.get())})
            dialog->OnLoad();
        DialogJournal().clear();
    }

    void ShowMenu()
    {
        m_Menu->ShowDialog(Location(), 0.0f);
        RunSeconds(CDialog::kDialogTime);
    }
    void Click(const std::shared_ptr<CWidget>& widget)
    {
        widget->FireClickEvents(CLICK_LEFT, vec2{});
        RunSeconds(CDialog::kDialogTime);
    }
    std::shared_ptr<CDialog> Top() const { return Location()->GetTopDialog(); }
    // How many of the question's "OnAccept" connections reach the menu.
    uint32_t QuestionLinksToMenu() const
    {
        std::shared_ptr<CTrigger> trigger = m_Question->GetTrigger("OnAccept");
        uint32_t links = 0;
        for (uint32_t i = 0; trigger && i < trigger->GetCount(); ++i)
            links += trigger->GetAt(i)->GetTargetGuid() == m_Menu->GetGuid() ? 1 : 0;
        return links;
    }

    std::shared_ptr<CInGameMenuDialog> m_Menu;
    std::vector<std::shared_ptr<CWidget>> m_Continue;
    std::shared_ptr<CWidget> m_OptionsButton;
    std::shared_ptr<CWidget> m_HelpButton;
    std::shared_ptr<CWidget> m_QuitButton;
    std::shared_ptr<COptionsDialog> m_Options;
    std::shared_ptr<CHelpDialog> m_Help;
    std::shared_ptr<CQuestionBackToMenuDialog> m_Question;
    std::shared_ptr<CWidget> m_Yes;
    std::shared_ptr<CWidget> m_No;
};
} // namespace

TEST_F(InGameMenu, EitherContinueWidgetClosesTheMenu)
{
    for (const std::shared_ptr<CWidget>& widget : {m_Continue[1], m_Continue[0]})
    {
        SCOPED_TRACE(widget->GetName());
        ShowMenu();
        ASSERT_EQ(Top(), m_Menu);
        m_Sounds->m_Played.clear();
        DialogJournal().clear();
        Click(widget);
        EXPECT_FALSE(Top());
        EXPECT_FALSE(m_Menu->IsVisible());
        EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"click"}));
        EXPECT_EQ(JournalWith("event OnAccept").size(), 1u) << "closed as accepted";
    }
}

// The options and the help come up over the menu, which stays up beneath them.
TEST_F(InGameMenu, OptionsAndHelpOpenOverTheMenu)
{
    ShowMenu();
    Click(m_OptionsButton);
    EXPECT_EQ(Top(), m_Options);
    EXPECT_TRUE(m_Menu->IsVisible());
    m_Options->HideDialog(true, 0.0f);
    EXPECT_EQ(Top(), m_Menu);
    Click(m_HelpButton);
    EXPECT_EQ(Top(), m_Help);
    m_Help->HideDialog(true, 0.0f);
    EXPECT_EQ(Top(), m_Menu);
}

// Cancelling the question leaves the menu up; asked again and accepted, the question closes the menu once
// and lets go of it, so that a later question is connected afresh.
TEST_F(InGameMenu, TheAcceptedQuestionClosesTheMenuOnce)
{
    ShowMenu();
    Click(m_QuitButton);
    ASSERT_EQ(Top(), m_Question);
    Click(m_No);
    EXPECT_EQ(Top(), m_Menu);
    Click(m_QuitButton);
    ASSERT_EQ(Top(), m_Question);
    EXPECT_EQ(QuestionLinksToMenu(), 1u);
    DialogJournal().clear();
    Click(m_Yes);
    EXPECT_FALSE(Top());
    EXPECT_FALSE(m_Menu->IsVisible());
    // The question's accept and the menu's: one each.
    EXPECT_EQ(JournalWith("event OnAccept").size(), 2u);
    EXPECT_EQ(QuestionLinksToMenu(), 0u);
}

// A child dialog content connected to the menu brings the menu back when it hides.
TEST_F(InGameMenu, AChildDialogBringsTheMenuBack)
{
    ShowMenu();
    Click(m_Continue[0]);
    ASSERT_FALSE(m_Menu->IsVisible());
    m_Help->ConnectTriggerTo("OnDialogHide", m_Menu.get(), "OnChildHide");
    m_Help->ShowDialog(Location(), 0.0f);
    RunSeconds(CDialog::kDialogTime);
    m_Help->HideDialog(true, 0.0f);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(Top(), m_Menu);
    EXPECT_TRUE(m_Menu->IsVisible());
    EXPECT_EQ(m_Help->GetTrigger("OnDialogHide")->GetCount(), 1u) << "only the ear is left";
}

// Every frame asks whether a menu or a pausing dialog holds the game still: the answer follows the stack
// and the menu's class name (a name changed while the game runs is the class asked for from then on), and
// asking costs no allocation.
TEST_F(InGameMenu, TheFrameFindsTheMenuByItsClassAndAllocatesNothing)
{
    constexpr float kFrame = 1.0f / 60.0f;
    const auto expectNoAllocation = [this](const char* what)
    {
        CAllocationCount count;
        for (int frame = 0; frame < 10; ++frame)
            m_Project->UpdateInGameMenu(0.0f);
        EXPECT_EQ(count.Made(), 0) << what;
    };
    EXPECT_FALSE(m_Project->UpdateInGameMenu(kFrame)) << "no dialog is up";
    ShowMenu();
    EXPECT_TRUE(m_Project->UpdateInGameMenu(kFrame));
    expectNoAllocation("with the menu up");
    // Under another class name the menu is an ordinary dialog, which does not hold the game; a pausing one
    // over it does.
    ASSERT_TRUE(m_Project->LoadMissingField("In Game Menu Class Name", "", "COptionsDialog"));
    EXPECT_FALSE(m_Project->UpdateInGameMenu(kFrame));
    std::shared_ptr<CCollectibleDialog> found = MakeDialog<CCollectibleDialog>("Found");
    EditFieldText(*found, "Pausing game", "1");
    found->OnLoad();
    found->ShowDialog(Location(), 0.0f);
    RunSeconds(CDialog::kDialogTime);
    ASSERT_EQ(Top(), found);
    EXPECT_TRUE(m_Project->UpdateInGameMenu(kFrame));
    expectNoAllocation("with a pausing dialog up");
    found->HideDialog(true, 0.0f);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(m_Project->UpdateInGameMenu(kFrame));
    // The options dialog, of the class now named, is the menu.
    Click(m_OptionsButton);
    ASSERT_EQ(Top(), m_Options);
    EXPECT_TRUE(m_Project->UpdateInGameMenu(kFrame));
}
} // namespace Tovra::Test
