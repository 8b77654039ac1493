// Every reflected class of the timelines, the game objects and the conditions, the item conditions among
// them (and the two classes the actions' own registration test leaves out), is made by its name from its
// class record, on the base its design names.
#include <gtest/gtest.h>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra::Test
{
// The table pairs a class name with the name of its base. For each row the loop finds the class
// record by name, checks the record's own name and its base, then makes an instance from the
// record and checks that the instance leads back to that same record. A renamed class or a changed
// base in these groups needs its row changed too.
TEST(GameClassRegistrations, EachClassIsCreatedByNameOnItsBase)
{
    // The rows do not depend on each other: each is looked up afresh, so their order and the
    // grouping by comments are for the reader alone, and a base may stand after the classes
    // derived from it.
    const struct
    {
        // This one string is the key of the lookup, the name expected from the record, the second
        // argument of CreateInstance and the class name expected from the made object.
        const char* name;
        // The base is one step up, not the root: CKeyFloat is listed on CKeyBaseFloat, which has
        // its own row on CKey, which in turn is listed on CActionKey.
        const char* base;
    } kinds[] = {
        // Scenarios, tracks, keys and timed actions.
        {"CScenario", "CHierarchyObject"}, {"CScenarioEx", "CScenario"}, {"CFaderScenario", "CScenario"},
        {"CTrack", "CHierarchyObject"}, {"CFireActionsTrack", "CTrack"}, {"CActionKey", "CHierarchyObject"},
        {"CKey", "CActionKey"}, {"CKeyBaseFloat", "CKey"}, {"CKeyFloat", "CKeyBaseFloat"},
        {"CKeyAngle", "CKeyBaseFloat"}, {"CKeyBool", "CKey"}, {"CKeyColor", "CKey"}, {"CKeyFireAction", "CKey"},
        {"CKeyQuaternion", "CKey"}, {"CKeyString", "CKey"}, {"CKeyVec2", "CKey"}, {"CKeyVec3", "CKey"},
        {"CAction", "CActionKey"}, {"CActionBool", "CAction"}, {"CActionColor", "CAction"},
        {"CActionFloat", "CAction"}, {"CActionQuaternion", "CAction"}, {"CActionVec2", "CAction"},
        {"CActionVec2Sin", "CActionVec2"}, {"CActionVec3", "CAction"},
        // Timers, groups and links, flights, animations.
        {"CTimer", "CHierarchyObject"}, {"CModifier", "CTimer"}, {"CStartTimerAction", "CActionLogic"},
        {"CStopTimerAction", "CActionLogic"}, {"CPauseTimerAction", "CActionLogic"},
        {"CGroup", "CHierarchyObject"}, {"CLink", "CHierarchyObject"}, {"CFlight", "CHierarchyObject"},
        {"CMultiFlight", "CHierarchyObject2D"}, {"CCurveMultiFlight", "CMultiFlight"},
        {"CCurveScenarioMultiFlight", "CCurveMultiFlight"}, {"CCurveCircleMultiFlight", "CCurveMultiFlight"},
        {"CFlyToAction", "CActionLogic"}, {"CFlyToSinAction", "CFlyToAction"},
        {"CDockObject2D", "CHierarchyObject2D"}, {"CAnimation", "CHierarchyObject"},
        {"CAnimationController", "CHierarchyObject"}, {"CAnimationControllerState", "CHierarchyObject"},
        {"CChangeAnimStateAction", "CActionLogic"},
        // Game objects, locations, filters and triggers.
        {"CLogicObject", "CPanel"}, {"CGameObject", "CLogicObject"}, {"CLocation", "CLogicObject"},
        {"CLocationPlaylist", "CHierarchyObject"}, {"CContentFilter", "CHierarchyObject2D"},
        {"CGameContentFilter", "CWidget"}, {"CVarFilter", "CHierarchyObject2D"},
        {"CExternalLinksFilter", "CHierarchyObject2D"}, {"CDebugFilter", "CHierarchyObject2D"},
        {"CCheatProfileFilter", "CVisibleObject"}, {"CPlatformFilter", "CHierarchyObject"},
        {"CKeyTrigger", "CWidget"}, {"CBackButtonTrigger", "CWidget"}, {"CLevelActions", "CHierarchyObject"},
        {"CCounter", "CLogicObject"}, {"CVarOffset", "CWidget"}, {"CHierarchyPointer", "CHierarchyObject"},
        {"CProgressControler", "CHierarchyObject"}, {"CHierarchySwitchController", "CProgressControler"},
        {"CSuddenZoom", "CHierarchyObject"}, {"CEyeObject", "CPanel"},
        // Elements, buttons and panels, highlighting, effects.
        {"CActiveElement", "CGameObject"}, {"CActiveElementState", "CHierarchyObject"},
        {"CPassiveElement", "CGameObject"}, {"CImageButton", "CWidget"}, {"CNoInputButton", "CWidget"},
        {"CMovablePanel", "CPanel"}, {"CDeformableImage", "CWidget"}, {"CHighLight", "CLogicObject"},
        {"CObjectHighlightSettings", "CHierarchyObject"}, {"CHighLightSpot", "CHierarchyObject"},
        {"CHighLightEx", "CLogicObject"}, {"CWaverBase", "CHierarchyObject"}, {"CWaver", "CWaverBase"},
        {"CWaver2", "CWaverBase"}, {"CWaverElement", "CHierarchyObject"}, {"CClipWindow", "CPanel"},
        {"CClipWindow2", "CPanel"}, {"CFluidSurface", "CWidget"}, {"CFluidWaveGenerator", "CHierarchyObject"},
        {"CFluidSurfaceProbe", "CHierarchyObject"}, {"CFlickListener", "CWidget"}, {"CExtrasPage", "CWidget"},
        {"CExtrasPageContainer", "CHierarchyObject2D"}, {"CSubtitle", "CLabel"},
        {"CMinigameDescriptionLabel", "CLabel"}, {"CObjectFlightAction", "CHierarchyObject"},
        // The two of the actions that do not derive from the action base.
        {"CCustomAction", "CHierarchyObject"}, {"CMoveHLSpotAction", "CFlyToAction"},
        // Conditions.
        {"CCondition", "CHierarchyObject"}, {"CGroupCondition", "CCondition"},
        {"CCustomCondition", "CHierarchyObject"}, {"CCheckCustomCondition", "CCondition"},
        {"CVarCondition", "CCondition"}, {"CGameProgressCondition", "CCondition"},
        {"CCEContentEnabledCondition", "CCondition"}, {"CExtrasEnabledCondition", "CCondition"},
        {"CFirstRunCondition", "CCondition"}, {"CHasGameBeenStartedCondition", "CCondition"},
        {"CIsCECondition", "CCondition"}, {"CIsDifficultyAboveCondition", "CCondition"},
        {"CIsDifficultyBelowCondition", "CCondition"}, {"CIsExpertModeOn", "CCondition"},
        {"CIsInGameContentCondition", "CCondition"}, {"CIsInMainMenuCondition", "CCondition"},
        {"CIsOpenedFromMainMenuCondition", "CCondition"}, {"CSaveExistsCondition", "CCondition"},
        {"CCompareStatesCondition", "CCondition"}, {"CIsAEInStateCondition", "CCondition"},
        {"CIsActiveCondition", "CCondition"}, {"CIsCheckboxCheckedCondition", "CCondition"},
        {"CIsToggledCondition", "CCondition"}, {"CSliderPositionCondition", "CCondition"},
        {"CCutscenePlayedCondition", "CCondition"}, {"CHOPassedCondition", "CCondition"},
        {"CIsCollectibleCollectedCondition", "CCondition"}, {"CIsDiaryOpenCondition", "CCondition"},
        {"CIsDiaryTabOpenCondition", "CCondition"}, {"CIsHoItemCollectedCondition", "CCondition"},
        {"CIsHoItemOnTheListCondition", "CCondition"}, {"CIsLocationVisitedCondition", "CCondition"},
        {"CIsTutorialActiveCondition", "CCondition"}, {"CIsTutorialFinishedCondition", "CCondition"},
        {"CMinigamePassedCondition", "CCondition"}, {"CObjectiveStateCondition", "CCondition"},
        {"CZoomCurrentlyOpenCondition", "CCondition"}, {"CZoomFinishedCondition", "CCondition"},
        {"CZoomShownCondition", "CCondition"},
        // Item conditions.
        {"CItemInInvCondition", "CCondition"}, {"CItemUsedUpCondition", "CCondition"},
        {"CItemOnMapCondition", "CCondition"}, {"CItemPickedCondition", "CCondition"},
        {"CIsItemPickedV2Condition", "CCondition"}, {"CItemIsCompletedCondition", "CCondition"},
        {"CItemInBoxCondition", "CCondition"},
    };
    for (const auto& kind : kinds)
    {
        // All rows run through the same checks, so without the trace a failure would give the line
        // but not the class it failed for.
        SCOPED_TRACE(kind.name);
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        // An ASSERT leaves the whole test, so the first name without a record also keeps the rows
        // after it from being checked. It has to be an ASSERT because the next lines go through
        // the pointer. The EXPECT checks let the loop run on and report several wrong rows at
        // once.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetName(), kind.name);
        // A null base is a failure for every row, as each one names a base; it must be ruled out
        // before the base's name is read.
        ASSERT_NE(type->GetBaseClass(), nullptr);
        // Only the nearest base is compared. For CFlyToSinAction it must be CFlyToAction;
        // CActionLogic, two steps up, would fail.
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base);
        // Every row passes the same value-initialised GUID. The instance is held only by this
        // local pointer, so the test lets go of it at the end of the pass, before the next class
        // is made.
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, kind.name);
        ASSERT_NE(made, nullptr);
        // Shared pointers compare by address, so this asks for the very record that was looked up.
        // A class that reported its base's record, say CKeyFloat giving the one of CKeyBaseFloat,
        // would fail here although it was created without trouble.
        EXPECT_EQ(made->GetTypeInfo(), type);
        // Here the name is asked of the object rather than of the record, which was checked above.
        EXPECT_EQ(made->GetClassName(), kind.name);
    }
}
} // namespace Tovra::Test
