// The class records of the dialogs and of their actions, in one place so that they are built and registered
// in one fixed order: a class's record follows the record of its base here, and a saved list of classes
// reads the same in every build. A class that registers no members of its own shares one empty routine.

#include "core/Source/GameObjects/Actions/CDialogActions.h"
#include "core/Source/GameObjects/Dialogs/CCheckProfilesAction.h"
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"
#include "core/Source/GameObjects/Dialogs/CInGameMenuDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoCorruptedProfilesDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/Dialogs/CMGHelpDialog.h"
#include "core/Source/GameObjects/Dialogs/CPageContainer.h"
#include "core/Source/GameObjects/Dialogs/CPageNumberLabel.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameContentDialog.h"
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/Dialogs/CSimpleDialogs.h"
#include "core/Source/GameObjects/Dialogs/CUnlockedContentDialogs.h"

namespace Tovra
{
namespace
{
// Returns true, as the dialogs' real member routines do, and leaves the type record untouched.
bool RegisterNoDialogMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace

// The records of a class with the member routine given.
#define TV_DIALOG_CLASS_WITH_MEMBERS_OF(ClassName, Flags, Routine)                                           \
    TV_RTTI_IMPLEMENT_WITH_ROUTINES(ClassName, #ClassName, Flags, &::Tovra::RttiDetail::CreateObject<ClassName>, \
                                    &::Tovra::RttiDetail::PlaceObject<ClassName>, nullptr, Routine,          \
                                    &ClassName::Super::s_TypeInfo)
// Only the member routine is shared: the class still gets a record with its own name, its own
// create and place routines and the record of its Super as base.
// TV_DIALOG_CLASS_WITHOUT_MEMBERS(CHelpDialog, 0), for example, passes on CHelpDialog, 0 and the
// empty routine, and the macro above turns the class name into the string "CHelpDialog". Renaming
// a class therefore also changes the name that content and code look it up by. A class that gains
// its first field must move to TV_RTTI_IMPLEMENT or name its routine, or the field is never
// registered.
#define TV_DIALOG_CLASS_WITHOUT_MEMBERS(ClassName, Flags)                                                    \
    TV_DIALOG_CLASS_WITH_MEMBERS_OF(ClassName, Flags, &RegisterNoDialogMembers)

// C++ initialises the static objects of one source file from top to bottom, but promises no order
// between source files, so a record moved elsewhere loses its place in this list. Add a new class
// below its base: CQuestionDialog stands before CQuestionQuitDialog, which points at its record.
// Actions carry kClassActionLogic, while dialogs, pages and labels carry 0. The last line borrows
// the bonus chapter notice's member routine, which works because the field it registers is a
// member of CUnlockedContentDialog, from which both notices derive.
TV_RTTI_IMPLEMENT(CDialog, 0)
TV_RTTI_IMPLEMENT(CShowDialogAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CHideDialogAction, kClassActionLogic)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CShowInGameMenuAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInfoDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CInfoListFullDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CInfoBadProfileNameDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CInfoNoProfileSelectedDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CInfoBadScreenSizeDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CInfoNoSoundCardDialog, 0)
TV_RTTI_IMPLEMENT(CQuestionDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CQuestionQuitDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CQuestionBackToMenuDialog, 0)
TV_RTTI_IMPLEMENT(CQuestionDeleteProfileDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CQuestionSkipMinigameDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CQuestionSkipTutorialDialog, 0)
TV_RTTI_IMPLEMENT(CCreateNewProfileDialog, 0)
TV_RTTI_IMPLEMENT(CInfoCorruptedProfilesDialog, 0)
TV_RTTI_IMPLEMENT(CInGameMenuDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CMoreInfoDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CHelpDialog, 0)
TV_RTTI_IMPLEMENT(CPlayingModeDialog, 0)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CExtrasDialog, 0)
TV_RTTI_IMPLEMENT(CProfileDialog, 0)
TV_RTTI_IMPLEMENT(COptionsDialog, 0)
TV_RTTI_IMPLEMENT(CDifficultyLevelDialog, 0)
TV_RTTI_IMPLEMENT(CCollectibleDialog, 0)
TV_RTTI_IMPLEMENT(CPlayGameDifficultyDialog, 0)
TV_RTTI_IMPLEMENT(CPlayGameContentDialog, 0)
TV_RTTI_IMPLEMENT(CBonusChapterUnlockedDialog, 0)
TV_RTTI_IMPLEMENT(CMGHelpDialog, 0)
TV_RTTI_IMPLEMENT(CCheckProfilesAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CPageContainer, 0)
TV_RTTI_IMPLEMENT(CPageNumberLabel, 0)
TV_RTTI_IMPLEMENT(CPage, 0)
TV_RTTI_IMPLEMENT(CPageContainerAction, kClassActionLogic)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CShowNextPageAction, kClassActionLogic)
TV_DIALOG_CLASS_WITHOUT_MEMBERS(CShowPrevPageAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CShowPageAction, kClassActionLogic)
TV_DIALOG_CLASS_WITH_MEMBERS_OF(CExtrasUnlockedDialog, 0, &CBonusChapterUnlockedDialog::RegisterMembers)
} // namespace Tovra
