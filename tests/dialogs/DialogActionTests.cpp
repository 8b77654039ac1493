// The actions that show a dialog, close one with a result, and open the in-game menu.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CDialogActions.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CSimpleDialogs.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
class DialogActions : public DialogStage
{
protected:
    // An action of the location, as content fires it from a list there.
    template <class T>
    std::shared_ptr<T> LocationAction(const std::string& name)
    {
        return Location()->CreateObject<T>(name, Location()->GetRoot());
    }
};

class InGameMenuAction : public DialogStage
{
protected:
    bool InGameContent() const override { return true; }
};
} // namespace

// From the location's list, a dialog of the dialogs hierarchy comes in over the location with the stock fade.
TEST_F(DialogActions, ShowFadesTheDialogInOverTheLocation)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Shown");
    std::shared_ptr<CShowDialogAction> show = LocationAction<CShowDialogAction>("Show");
    show->SetDialog(dialog);
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(Location()->GetTopDialog(), dialog);
    EXPECT_EQ(dialog->GetParent(), TopScene());
    EXPECT_TRUE(dialog->IsFading());
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(dialog->IsTransitioning());
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
}

TEST_F(DialogActions, AnEmptyReferenceDoesNothingAndAnswersFalse)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Untouched");
    std::shared_ptr<CShowDialogAction> show = LocationAction<CShowDialogAction>("Show");
    std::shared_ptr<CHideDialogAction> hide = LocationAction<CHideDialogAction>("Hide");
    CCapturedLog log;
    EXPECT_FALSE(show->FireAction());
    EXPECT_FALSE(hide->FireAction());
    EXPECT_FALSE(Location()->GetTopDialog());
    EXPECT_TRUE(DialogJournal().empty());
    EXPECT_EQ(log.Count("No dialog to close"), 0);
}

// The hide action closes with the result it is set to, raising the event and firing the list of that name,
// and closes the dialogs above its own as well.
TEST_F(DialogActions, HideClosesWithItsResultAndTakesTheDialogsAboveAlong)
{
    for (const bool cancel : {true, false})
    {
        SCOPED_TRACE(cancel);
        std::shared_ptr<CDialog> lower = MakeDialog<CDialog>("Lower");
        std::shared_ptr<CDialog> upper = MakeDialog<CDialog>("Upper");
        m_Ear->Listen(*lower);
        lower->ShowDialog(Location(), 0.0f);
        upper->ShowDialog(Location(), 0.0f);
        DialogJournal().clear();
        std::shared_ptr<CHideDialogAction> hide = LocationAction<CHideDialogAction>("Hide");
        hide->SetDialog(lower, cancel);
        EXPECT_TRUE(hide->FireAction());
        const std::string result = cancel ? "OnCancel" : "OnAccept";
        EXPECT_EQ(JournalWith("event " + result).size(), 2u);
        EXPECT_EQ(JournalWith("action " + result + "_probe").size(), 2u);
        EXPECT_TRUE(JournalWith(cancel ? "event OnAccept" : "event OnCancel").empty());
        EXPECT_FALSE(upper->IsVisible()) << "closed at once";
        RunSeconds(CDialog::kDialogTime);
        EXPECT_FALSE(Location()->GetTopDialog());
        m_Dialogs->DestroyObject(lower);
        m_Dialogs->DestroyObject(upper);
    }
}

// A dialog that refuses or is busy still lets the actions say they did their work.
TEST_F(DialogActions, ARefusedShowOrABusyHideStillAnswersTrue)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Busy");
    std::shared_ptr<CShowDialogAction> show = LocationAction<CShowDialogAction>("Show");
    std::shared_ptr<CHideDialogAction> hide = LocationAction<CHideDialogAction>("Hide");
    show->SetDialog(dialog);
    hide->SetDialog(dialog, true);
    EXPECT_TRUE(show->FireAction());
    CCapturedLog log;
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(log.CountLine("Dialog already shown: Busy"), 1);
    EXPECT_TRUE(hide->FireAction());
    EXPECT_TRUE(JournalWith("event OnCancel").empty()) << "still fading in";
}

// The menu action opens the project's in-game menu at once, without a fade.
TEST_F(InGameMenuAction, OpensTheMenuWithoutAFade)
{
    ASSERT_TRUE(m_Project->GetCurrentGameContent());
    ASSERT_TRUE(m_Project->LoadMissingField("In Game Menu Class Name", "", "CHelpDialog"));
    std::shared_ptr<CShowInGameMenuAction> action =
        Location()->CreateObject<CShowInGameMenuAction>("Menu", Location()->GetRoot());
    EXPECT_FALSE(action->FireAction()) << "no menu yet";
    std::shared_ptr<CHelpDialog> menu = MakeDialog<CHelpDialog>("InGameMenu");
    menu->SetAlpha(0.0f);
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(Location()->GetTopDialog(), menu);
    EXPECT_FALSE(menu->IsTransitioning());
    EXPECT_FLOAT_EQ(menu->GetColor().a, 1.0f);
}
} // namespace Tovra::Test
