// Every action class content can name is created by that name, with "All conditions must be true" set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/actions/ActionsTestSupport.h"

namespace Tovra::Test
{
// Each name goes through the same steps: FindTypeInfo looks it up as plain text, the hierarchy
// creates an object from the type it returns, and the object is asked for its class name, its
// kind, its flag and its direct base. No class header but CActionLogic.h is included here, so an
// action class is reached through its registered name alone.
TEST(ActionRegistration, EveryClassIsCreatedByNameWithAllConditionsRequired)
{
    // An entry belongs here only if CActionLogic is its direct base, because the last check in the
    // loop compares that name. CMoveHLSpotAction is therefore absent, as its base is CFlyToAction,
    // and so is CCustomAction, which is no action. An entry must be spelled letter for letter as
    // the class is registered.
    const char* const classes[] = {
        "CDelayAction", "CGroupAction", "CIfElseAction", "CRandomAction", "CSwitchAction", "CTriggerAction",
        "CCallFunctionAction", "CLogDebugInfoAction", "CSendValueAction", "CActivateAction", "CDeactivateAction",
        "CHideAction", "CShowAction", "CChangeAETypeAction", "CDecrementAEStateAction", "CIncrementAEStateAction",
        "CSetStateAction", "CChangePropertyColorAction", "CChangePropertyPivotAction",
        "CChangePropertyPositionAction", "CChangePropertyRotationAction", "CChangePropertyScaleAction",
        "CChangeVectorPropertyColorAction", "CChangeVectorPropertyPivotAction",
        "CChangeVectorPropertyPositionAction", "CChangeVectorPropertyRotationAction",
        "CChangeVectorPropertyScaleAction", "CAddItemAction", "CUseItemAction", "CDropItemAction",
        "CDestroyItemAction", "CInsertItemToBox", "CBlockInventoryAction", "CFreezeInventoryAction",
        "CSetInventoryAutoHidingAction", "CBlockZoomingAction", "CUnblockZoomingAction", "CUnzoomAction",
        "CZoomToPointAction", "CSuddenZoomAction", "CStartSuddenZoomAction", "CDecZoomCounterAction",
        "CFastForwardAction", "CInvokeHLAction", "CCloseHLAction", "CHighlightObjectAction", "CHideTutorialAction",
        "CEnableMapElementsAction", "CSetSwitchTargetAction", "CTriggerWaverAction", "CTriggerFaderAction",
        "CRenderToTextureAction", "CPlayFXAction", "CStopFXAction", "CCollapseFXAction", "CForceImpulseAction",
        "CChangeClothParams",
        "CPlayAnimationAction", "CStopAnimAction", "CJumpToAnimationTimeAction", "CSetScenarioTimeAction",
        "CPlayCursorAnimationAction", "CInvokeMultiFlightAction", "CInvokeCutsceneAction", "CPlaySoundAction",
        "CStopSoundAction", "CForcePlaylistAction", "CStopSongAction", "CStopSongForTimeAction",
        "CSetAmbientVolumeAction", "CSetMusicVolumeMultiplerAction", "CStopLocationAmbientsAction",
        "CStartLocationAmbientsAction", "CSwapLocationPlaylistAction", "CRefreshLocationPlaylistAction",
        "CInvokeCommentAction", "CInvokeMajorCommentAction",
        "CSaveWallpaperAction", "CSaveSoundtrackAction", "COpenURLAction",
        "CActivateDiaryButtonAction", "COpenCloseDiaryAction", "CShowDiaryTabAction", "CSwitchDiaryPageAction",
        "CChangeDiaryPageAction", "CUnlockDiaryEntryAction", "CUnlockDiaryObjectiveAction",
        "CCompleteDiaryObjectiveAction", "CCollectAchievementAction", "CCollectCollectibleAction",
        "CShowExtrasPageAction",
        "CPlayGameAction", "CSetDifficultyAction", "CPushGameProgressAction", "CCheckBonusChapterUnlockedAction",
        "CCheckExtrasUnlockedAction",
        "CCreateItemV2InstanceAction", "CRedefineItemV2InstanceAction",
        "CDestroyItemV2Action", "CDropItemV2Action",
        "CToggleButtonAction", "CResetRadioGroupAction",
        "CSwapStaticAction", "CSwapBackgroundAction", "CDecCounterAction", "CMoveObjectAction", "CSolveAction",
        "CToggleGlimmeringAction", "CDestroyNiloObjectAction", "CStartMGAction", "CResetMGAction",
        "CFinishMinigameAction", "CStartNextMgStageAction", "CStartIHOSInstanceAction", "CFinishIHOSInstanceAction",
        "CResetHoInstancesAction",
    };
    // One hierarchy serves the whole test and the objects pile up in it. The class name plus "_1"
    // keeps the object names apart, for example "CDelayAction_1" and "CGroupAction_1".
    SActionsHierarchy h;
    for (const char* name : classes)
    {
        // Puts the class name into the message of a check that fails further down in this pass.
        // The failing line alone would not tell which entry of the list was being tried.
        SCOPED_TRACE(name);
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        // An ASSERT leaves the whole test function, not just this pass, so after a missing class
        // the rest of the list goes unchecked. It has to be an ASSERT because the type is
        // dereferenced below.
        ASSERT_NE(type, nullptr);
        std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string(name) + "_1", type, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), name);
        // This comes before the flag is read because GetBoolFields is callable on the general
        // CHierarchyObject, while kAllConditionsBit is a constant of CActionLogic. The bit says
        // something about conditions only once the object is known to be an action.
        ASSERT_TRUE(object->IsKindOf(CActionLogic::GetStaticTypeInfoPtr()));
        // Only this one bit is masked out, so an action may have other flags set as well. No
        // property is edited and no content is loaded between creation and this line, so the bit
        // has to be on from creation itself.
        EXPECT_NE(object->GetBoolFields() & CActionLogic::kAllConditionsBit, 0u);
        ASSERT_NE(type->GetBaseClass(), nullptr);
        // Looks exactly one step up. IsKindOf above would also accept an action that derives from
        // CActionLogic through another class; this line would not.
        EXPECT_EQ(type->GetBaseClass()->GetName(), "CActionLogic");
    }

    // Classes that extend another action register only their own fields and name that action as their base.
    const std::pair<const char*, const char*> derived[] = {
        {"CPlayUniqueSoundAction", "CPlaySoundAction"},
        {"CInvokeSubtitleCommentAction", "CInvokeCommentAction"},
        {"CInvokeLipsyncCommentAction", "CInvokeCommentAction"},
        {"CInvokeLipsyncMajorCommentAction", "CInvokeMajorCommentAction"},
    };
    // The same walk as above, but with the expected base taken from the pair: for
    // "CPlayUniqueSoundAction" the direct base must be "CPlaySoundAction". The kind check is not
    // repeated, since the next test makes it for these four names too.
    for (const auto& [name, base] : derived)
    {
        SCOPED_TRACE(name);
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        ASSERT_NE(type, nullptr);
        std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string(name) + "_1", type, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), name);
        // The flag has to be on one level further down as well: a class that derives from another
        // action must still require all conditions when it is created.
        EXPECT_NE(object->GetBoolFields() & CActionLogic::kAllConditionsBit, 0u);
        ASSERT_NE(type->GetBaseClass(), nullptr);
        EXPECT_EQ(type->GetBaseClass()->GetName(), base);
    }

    // The custom action is a named list, not an action.
    std::shared_ptr<CHierarchyObject> custom = h->CreateObject("Custom", FindTypeInfo("CCustomAction"), nullptr);
    // The object is dereferenced by the next check, so a failed creation has to end the test here.
    ASSERT_NE(custom, nullptr);
    EXPECT_FALSE(custom->IsKindOf(CActionLogic::GetStaticTypeInfoPtr()));
}

// The whole set of classes content can place in an event list, the named custom-action list among them: every
// one is registered and created by its name as an action (the custom action as a list of its own).
TEST(ActionRegistration, EveryEventListClassIsCreatedByItsName)
{
    // The list is in alphabetical order, which makes a missing or doubled name easier to spot. It
    // joins the 116 names of the first test, its four derived classes, CCustomAction and
    // CMoveHLSpotAction: 116 + 4 + 2 = 122.
    const char* const classes[] = {
        "CActivateAction", "CActivateDiaryButtonAction", "CAddItemAction", "CBlockInventoryAction",
        "CBlockZoomingAction", "CCallFunctionAction", "CChangeAETypeAction", "CChangeClothParams",
        "CChangeDiaryPageAction", "CChangePropertyColorAction", "CChangePropertyPivotAction",
        "CChangePropertyPositionAction", "CChangePropertyRotationAction", "CChangePropertyScaleAction",
        "CChangeVectorPropertyColorAction", "CChangeVectorPropertyPivotAction",
        "CChangeVectorPropertyPositionAction", "CChangeVectorPropertyRotationAction",
        "CChangeVectorPropertyScaleAction", "CCheckBonusChapterUnlockedAction", "CCheckExtrasUnlockedAction",
        "CCloseHLAction", "CCollapseFXAction", "CCollectAchievementAction", "CCollectCollectibleAction",
        "CCompleteDiaryObjectiveAction", "CCreateItemV2InstanceAction", "CCustomAction", "CDeactivateAction",
        "CDecCounterAction", "CDecZoomCounterAction", "CDecrementAEStateAction", "CDelayAction",
        "CDestroyItemAction", "CDestroyItemV2Action", "CDestroyNiloObjectAction", "CDropItemAction",
        "CDropItemV2Action", "CEnableMapElementsAction", "CFastForwardAction", "CFinishIHOSInstanceAction",
        "CFinishMinigameAction", "CForceImpulseAction", "CForcePlaylistAction", "CFreezeInventoryAction",
        "CGroupAction", "CHideAction", "CHideTutorialAction", "CHighlightObjectAction", "CIfElseAction",
        "CIncrementAEStateAction", "CInsertItemToBox", "CInvokeCommentAction", "CInvokeCutsceneAction",
        "CInvokeHLAction", "CInvokeLipsyncCommentAction", "CInvokeLipsyncMajorCommentAction",
        "CInvokeMajorCommentAction", "CInvokeMultiFlightAction", "CInvokeSubtitleCommentAction",
        "CJumpToAnimationTimeAction", "CLogDebugInfoAction", "CMoveHLSpotAction", "CMoveObjectAction",
        "COpenCloseDiaryAction", "COpenURLAction", "CPlayAnimationAction", "CPlayCursorAnimationAction",
        "CPlayFXAction", "CPlayGameAction", "CPlaySoundAction", "CPlayUniqueSoundAction",
        "CPushGameProgressAction", "CRandomAction", "CRedefineItemV2InstanceAction",
        "CRefreshLocationPlaylistAction", "CRenderToTextureAction", "CResetHoInstancesAction", "CResetMGAction",
        "CResetRadioGroupAction", "CSaveSoundtrackAction", "CSaveWallpaperAction", "CSendValueAction",
        "CSetAmbientVolumeAction", "CSetDifficultyAction", "CSetInventoryAutoHidingAction",
        "CSetMusicVolumeMultiplerAction", "CSetScenarioTimeAction", "CSetStateAction", "CSetSwitchTargetAction",
        "CShowAction", "CShowDiaryTabAction", "CShowExtrasPageAction", "CSolveAction", "CStartIHOSInstanceAction",
        "CStartLocationAmbientsAction", "CStartMGAction", "CStartNextMgStageAction", "CStartSuddenZoomAction",
        "CStopAnimAction", "CStopFXAction", "CStopLocationAmbientsAction", "CStopSongAction",
        "CStopSongForTimeAction", "CStopSoundAction", "CSuddenZoomAction", "CSwapBackgroundAction",
        "CSwapLocationPlaylistAction", "CSwapStaticAction", "CSwitchAction", "CSwitchDiaryPageAction",
        "CToggleButtonAction", "CToggleGlimmeringAction", "CTriggerAction", "CTriggerFaderAction",
        "CTriggerWaverAction", "CUnblockZoomingAction", "CUnlockDiaryEntryAction", "CUnlockDiaryObjectiveAction",
        "CUnzoomAction", "CUseItemAction", "CZoomToPointAction",
    };
    // Guards against an entry being lost by accident. When a class is added to the list, this
    // number has to grow with it. The check counts entries, not different names, so one name
    // written over another would keep the count at 122.
    ASSERT_EQ(std::size(classes), 122u);
    SActionsHierarchy h;
    for (const char* name : classes)
    {
        SCOPED_TRACE(name);
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        // The added text tells a name that has no type from a type that fails to produce an
        // object, which the check after the creation reports.
        ASSERT_NE(type, nullptr) << "not registered";
        std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string(name) + "_all", type, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), name);
        // One comparison covers both kinds of entry. The right side is false only for
        // "CCustomAction", so that object must not be an action, and the other 121 must be. The
        // std::string is needed: != between two plain char pointers would compare addresses, not
        // letters.
        EXPECT_EQ(object->IsKindOf(CActionLogic::GetStaticTypeInfoPtr()), std::string(name) != "CCustomAction");
    }
    // The flight-action family: the spot mover flies like any fly-to action.
    std::shared_ptr<CClassTypeInfo> mover = FindTypeInfo("CMoveHLSpotAction");
    // The loop has already shown that this class is an action. The lines from here on show that it
    // gets there through CFlyToAction and not directly, which is why it cannot stand in the first
    // test's list.
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(mover->GetBaseClass(), nullptr);
    EXPECT_EQ(mover->GetBaseClass()->GetName(), "CFlyToAction");
}
} // namespace Tovra::Test
