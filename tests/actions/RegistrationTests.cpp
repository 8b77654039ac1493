// Every action class content can name is created by that name, with "All conditions must be true" set.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/actions/ActionsTestSupport.h"

namespace Tovra::Test
{
TEST(ActionRegistration, EveryClassIsCreatedByNameWithAllConditionsRequired)
{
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
    };
    SActionsHierarchy h;
    for (const char* name : classes)
    {
        SCOPED_TRACE(name);
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        ASSERT_NE(type, nullptr);
        std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string(name) + "_1", type, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), name);
        ASSERT_TRUE(object->IsKindOf(CActionLogic::GetStaticTypeInfoPtr()));
        EXPECT_NE(object->GetBoolFields() & CActionLogic::kAllConditionsBit, 0u);
        ASSERT_NE(type->GetBaseClass(), nullptr);
        EXPECT_EQ(type->GetBaseClass()->GetName(), "CActionLogic");
    }

    // The custom action is a named list, not an action.
    std::shared_ptr<CHierarchyObject> custom = h->CreateObject("Custom", FindTypeInfo("CCustomAction"), nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_FALSE(custom->IsKindOf(CActionLogic::GetStaticTypeInfoPtr()));
}
} // namespace Tovra::Test
