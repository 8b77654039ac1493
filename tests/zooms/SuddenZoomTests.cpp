// The sudden zoom: the view it holds while its scenario runs, and the hold it gives back on every end.

#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CSuddenZoom.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/support/CapturedLog.h"
#include "tests/zooms/ZoomsTestSupport.h"

namespace Tovra::Test
{
namespace
{
IActiveWidgetsFilter* InputFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}

struct SSuddenZoomRig
{
    SSuddenZoomRig()
    {
        scene = h.Make<CBaseScene2D>("Window");
        scene->SetViewPosition(vec2{0.0f, 0.0f});
        scene->SetViewSize(vec2{1024.0f, 768.0f});
        scenario = h.Make<CScenario>("Flash", scene);
        zoom = h.Make<CSuddenZoom>("Zoom", scene);
        zoom->SetScenario(scenario);
        EditFieldText(*zoom, "Magnification", "2");
        EditFieldText(*zoom, "Zooming Point", "400:300");
        button = h.Make<CWidget>("Button", scene);
        h.Record(zoom, {"OnEnd"});
        TriggerJournal().clear();
    }

    SZoomsHierarchy h;
    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CSuddenZoom> zoom;
    std::shared_ptr<CWidget> button;
};
} // namespace

// Magnification 2 on (400, 300) holds the quarter-area view centred there, every frame, until the scenario
// ends; then the view is exactly the old one, the cursor and the widgets are free again and "OnEnd" fires.
TEST(SuddenZoom, HoldsTheZoomedViewUntilTheScenarioEnds)
{
    SSuddenZoomRig rig;
    CCapturedLog log;
    ASSERT_TRUE(rig.zoom->StartSuddenZoom());
    EXPECT_FALSE(rig.zoom->StartSuddenZoom());
    EXPECT_TRUE(log.HasLine("SuddenZoom " + rig.zoom->GetPath() + " already started!"));
    IActiveWidgetsFilter* filter = InputFilter();
    if (filter != nullptr)
    {
        EXPECT_FALSE(filter->IsWidgetAllowed(rig.button.get())) << "widgets take no input meanwhile";
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        rig.zoom->Update(0.016f);
        EXPECT_EQ(rig.scene->GetViewPosition(), (vec2{144.0f, 108.0f}));
        EXPECT_EQ(rig.scene->GetViewSize(), (vec2{512.0f, 384.0f}));
        // A move of the view by anyone else is undone on the next frame.
        rig.scene->SetViewPosition(vec2{1.0f, 2.0f});
    }
    rig.scenario->FireTrigger("OnEnd");
    EXPECT_EQ(rig.scene->GetViewPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(rig.scene->GetViewSize(), (vec2{1024.0f, 768.0f}));
    EXPECT_EQ(JournalOf({"OnEnd"}), (std::vector<std::string>{"OnEnd"}));
    if (filter != nullptr)
    {
        EXPECT_TRUE(filter->IsWidgetAllowed(rig.button.get()));
    }
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        EXPECT_NE(cursor->GetCursor(CSuddenZoom::kCursorLayer).layer, CSuddenZoom::kCursorLayer);
    }
}

// A zoom whose scene went away holds nothing in view but still ends with its scenario, giving the cursor
// level and the input layer back and firing "OnEnd".
TEST(SuddenZoom, ALostSceneStillEndsWithTheScenario)
{
    SSuddenZoomRig rig;
    auto stage = rig.h.Make<CBaseScene2D>("Stage");
    auto scenario = rig.h.Make<CScenario>("Flash", stage);
    auto zoom = rig.h.Make<CSuddenZoom>("Zoom", stage);
    rig.h.Record(zoom, {"OnEnd"});
    zoom->SetScenario(scenario);
    ASSERT_TRUE(zoom->StartSuddenZoom());
    // The scene leaves while the scenario, moved out first, plays on.
    ASSERT_TRUE(scenario->MoveTo(rig.h->GetRoot(), false));
    ASSERT_TRUE(zoom->MoveTo(rig.h->GetRoot(), false));
    rig.h->DestroyObject(stage);
    zoom->Update(0.016f);
    EXPECT_TRUE(zoom->IsStarted());
    scenario->FireTrigger("OnEnd");
    EXPECT_FALSE(zoom->IsStarted());
    EXPECT_EQ(JournalOf({"OnEnd"}), (std::vector<std::string>{"OnEnd"}));
    if (IActiveWidgetsFilter* filter = InputFilter())
    {
        EXPECT_TRUE(filter->IsWidgetAllowed(rig.button.get()));
    }
}

// A zoom destroyed or whose location is left while it holds the view gives the input layer and the cursor
// level back: the widgets take input again.
TEST(SuddenZoom, ADestroyedOrLeftZoomGivesTheInputLayerBack)
{
    for (const bool destroyed : {true, false})
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "left");
        SSuddenZoomRig rig;
        ASSERT_TRUE(rig.zoom->StartSuddenZoom());
        IActiveWidgetsFilter* filter = InputFilter();
        ASSERT_NE(filter, nullptr);
        ASSERT_FALSE(filter->IsWidgetAllowed(rig.button.get()));
        if (destroyed)
            rig.h->DestroyObject(rig.zoom);
        else
            rig.zoom->LeaveLocation();
        EXPECT_TRUE(filter->IsWidgetAllowed(rig.button.get()));
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        {
            EXPECT_NE(cursor->GetCursor(CSuddenZoom::kCursorLayer).layer, CSuddenZoom::kCursorLayer);
        }
    }
}
} // namespace Tovra::Test
