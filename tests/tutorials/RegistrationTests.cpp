// The classes of zooms, switchers, the travel map and cut-scenes as content names them, and the pieces of
// neighbouring classes built with them: the deformable image's twist and the grab widget's binding.

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Effects/CDeformableImage.h"
#include "core/Source/GameObjects/Inventory/CInventoryGrabWidget.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
TEST(SubsystemClasses, EveryClassCreatesByNameWithItsBaseAndFlags)
{
    struct SRow
    {
        const char* name;
        const char* base;
        uint32_t flags;
    };
    // The base is the direct parent, so a chain such as CBackSwitcher, CLocationSwitcher,
    // CHierarchySwitcher is spread over several rows. Flags are a class's own and not inherited:
    // CProgressControler has 4 while CColorProgressControler, built on it, has 0. Content refers
    // to the classes by these names, so their spelling has to stay as it is.
    const SRow rows[] = {{"CCurrentLocationNotifier", "CButton", 0},
                         {"CGameMapLocationBase", "CPanel", 4},
                         {"CGameMapLocation", "CGameMapLocationBase", 0},
                         {"CGameMapMacroLocation", "CGameMapLocationBase", 0},
                         {"CGameMapConnector", "CPanel", 0},
                         {"CGameMap", "CHierarchyObject", 0},
                         {"CRefreshMapAction", "CActionLogic", 0},
                         {"CLockMapElementsAction", "CActionLogic", 0},
                         {"CMarkAsVisitedAction", "CActionLogic", 0},
                         {"CControlMapAction", "CActionLogic", 0},
                         {"CForceCurrentMapLocationAction", "CActionLogic", 0},
                         {"CProgressControler", "CHierarchyObject", 4},
                         {"CScenarioProgressControler", "CProgressControler", 0},
                         {"CColorProgressControler", "CProgressControler", 0},
                         {"CGameMapPointer", "CHierarchyObject", 0},
                         {"CItemLogicSettings", "CHierarchyObject", 2},
                         {"CZoomGroup", "CHierarchyObject", 0},
                         {"CZoomScene", "CPanel", 0},
                         {"CMiniZoomContent", "CZoomContent", 0},
                         {"CPopUpContent", "CZoomContent", 0},
                         {"CZoomContent", "CLogicObject", 0},
                         {"CFullscreenZoomLogic", "CHierarchyObject", 0},
                         {"CZoomBackground", "CPanel", 0},
                         {"CZoomCloseButton", "CImageButton", 0},
                         {"CCutsceneInvoker", "CWidget", 0},
                         {"CCutsceneInvokerLooped", "CCutsceneInvoker", 0},
                         {"CMinigameSwitcher", "CHierarchySwitcher", 0},
                         {"CLocationSwitcher", "CHierarchySwitcher", 0},
                         {"CHOSwitcher", "CHierarchySwitcher", 0},
                         {"CZoomSwitcher", "CGameObject", 0},
                         {"CPopupSwitcher", "CZoomSwitcher", 0},
                         {"CSGPopupSwitcher", "CPopupSwitcher", 0},
                         {"CExitGameSwitcher", "CHierarchySwitcher", 0},
                         {"CBackSwitcher", "CLocationSwitcher", 0},
                         {"CForceNewGameSwitcher", "CHierarchySwitcher", 0},
                         {"CFullscreenZoomSwitcher", "CLocationSwitcher", 0},
                         {"CExtrasSwitcher", "CHierarchySwitcher", 0},
                         {"CSkipIntroSwitcher", "CHierarchySwitcher", 0},
                         {"CHierarchySwitchController", "CProgressControler", 0}};
    // One world serves all rows, so the objects pile up in it; the Made prefix with the class name
    // gives each a name of its own.
    STutorialsWorld w;
    for (const SRow& row : rows)
    {
        auto type = FindTypeInfo(row.name);
        ASSERT_NE(type, nullptr) << row.name;
        ASSERT_NE(type->GetBaseType(), nullptr) << row.name;
        EXPECT_EQ(type->GetBaseType()->GetName(), row.base) << row.name;
        // Just the low three bits are compared; a difference in higher flags does not fail here.
        EXPECT_EQ(type->GetClassFlags() & 0x7u, row.flags) << row.name;
        std::shared_ptr<CHierarchyObject> made = w.h->CreateObject(std::string("Made") + row.name, row.name, nullptr);
        ASSERT_NE(made, nullptr) << row.name;
        // Asks the object itself for its type, which catches a class whose creation by name yields
        // its base instead.
        EXPECT_EQ(made->GetTypeInfo()->GetName(), row.name);
    }
}

TEST(SubsystemClasses, TheLoopedInvokerAndTheSwitcherVariantsHaveNoFieldsOfTheirOwn)
{
    // Pairs of string literals become pairs of const char*, so names of different lengths fit one
    // list. A field registered by the derived class itself would make its count differ from that
    // of the base.
    for (const auto& [derived, base] : {std::pair{"CCutsceneInvokerLooped", "CCutsceneInvoker"},
                                        std::pair{"CMiniZoomContent", "CZoomContent"},
                                        std::pair{"CExitGameSwitcher", "CHierarchySwitcher"}})
    {
        EXPECT_EQ(FindTypeInfo(derived)->GetFieldCount(),
                  FindTypeInfo(base)->GetFieldCount())
            << derived;
    }
    auto invoker = FindTypeInfo("CCutsceneInvoker");
    for (const char* field : {"Scenarios", "Steps count", "Original Parent", "Already played", "Cutscene zoom rectangle"})
        EXPECT_NE(invoker->FindFieldInGroup("", field), nullptr) << field;
    // The lists an invoker fires are fields too, registered under the group Events; a null result
    // means that the name or the group no longer matches.
    for (const char* list : {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"})
        EXPECT_NE(invoker->FindFieldInGroup("Events", list), nullptr) << list;
}

// ---- Neighbouring pieces ------------------------------------------------------------------------------

TEST(NeighbourPieces, DeformationOneTurnsAQuarterWayOutAQuarterTurnAndLeavesTheEdgeAlone)
{
    // Points are measured from the image's centre, with the edges at 0.5. Halfway out, at 0.25 on
    // the x axis, a deformation of 1 turns by 90 degrees and keeps the distance, so the point
    // lands at 0.25 on the y axis.
    const vec2 turned = CDeformableImage::DeformPoint(vec2{0.25f, 0.0f}, 1.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.25f, 1e-6f) << "counter-clockwise: x towards y";
    // The centre has length zero and so no direction of its own; it must come out as zero and not
    // as the result of a division by that length.
    const vec2 centre = CDeformableImage::DeformPoint(vec2{0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    // The corners lie about 0.707 from the centre, farther out than the 0.5 of the edge points, so
    // the twist has to stay at none beyond 0.5 and not swing on to the other side.
    for (const vec2 edge : {vec2{0.5f, 0.0f}, vec2{0.0f, -0.5f}, vec2{0.5f, 0.5f}, vec2{-0.5f, 0.5f}})
    {
        const vec2 moved = CDeformableImage::DeformPoint(edge, 1.0f);
        EXPECT_NEAR(moved.x, edge.x, 1e-6f);
        EXPECT_NEAR(moved.y, edge.y, 1e-6f);
    }
}

namespace
{
// An inventory with five of the six functions a grab widget binds: no "RemoteDragStart".
class CFiveFunctionInventory : public CHierarchyObject
{
    TV_RTTI_CLASS(CFiveFunctionInventory, CHierarchyObject)

public:
    void TimedOpen() { Note("TimedOpen"); }
    void Close() { Note("Close"); }
    // Writes no note, so reading the progress leaves the journal alone.
    float GetOpenProgress() const { return m_Progress; }
    void RemoteDragUpdate(SDragGestureEventInfo*, std::shared_ptr<CWidget>) { Note("RemoteDragUpdate"); }
    void RemoteDragEnd(SDragGestureEventInfo*, std::shared_ptr<CWidget>) { Note("RemoteDragEnd"); }
    // Public so that the test can choose what a click does: at 0 it opens, at 0.75 it closes.
    float m_Progress = 0.0f;
};
TV_RTTI_IMPLEMENT(CFiveFunctionInventory, 0)
bool CFiveFunctionInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The strings are the names the functions are bound by. RemoteDragStart is left out on
    // purpose; registering it would take away what the test is about.
    type->AddFunction(CreateFunction("TimedOpen", &CFiveFunctionInventory::TimedOpen));
    type->AddFunction(CreateFunction("Close", &CFiveFunctionInventory::Close));
    type->AddFunction(CreateFunction("GetOpenProgress", &CFiveFunctionInventory::GetOpenProgress));
    type->AddFunction(CreateFunction("RemoteDragUpdate", &CFiveFunctionInventory::RemoteDragUpdate));
    type->AddFunction(CreateFunction("RemoteDragEnd", &CFiveFunctionInventory::RemoteDragEnd));
    return true;
}
} // namespace

TEST(NeighbourPieces, AGrabWidgetWhoseInventoryLacksOneFunctionBindsTheOtherFive)
{
    STutorialsWorld w;
    auto inventory = w.Make<CFiveFunctionInventory>("Inventory");
    auto grab = w.Make<CInventoryGrabWidget>("Grab");
    // The inventory is named by its GUID and set before OnLoad, so that the widget knows it by the
    // time it loads.
    EditFieldText(*grab, "Inventory", GuidText(*inventory));
    grab->OnLoad();
    SDragGestureEventInfo drag;
    // Finds no function to call and must pass quietly: the journal expected below starts with the
    // update.
    grab->DragStart(drag);
    grab->DragUpdate(drag);
    grab->DragEnd(drag);
    grab->FireClickEvents(CLICK_LEFT, vec2{});
    inventory->m_Progress = 0.75f;
    grab->FireClickEvents(CLICK_LEFT, vec2{});
    // Four lines for five functions, as the progress is read without a note. The two clicks are
    // alike but for the progress: 0 gives TimedOpen, 0.75 gives Close.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"RemoteDragUpdate", "RemoteDragEnd", "TimedOpen", "Close"}));
}
} // namespace Tovra::Test
