// The map hears first touches from the input manager only while its location is entered, so a preview on a
// place ends when the player touches elsewhere and a map left behind holds no registration; and a path draws
// its debug line between its places' positions only in a hierarchy loaded to declare its resources.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IHighInputEventsListener.h"
#include "core/Source/Input/IInput.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SInputScope
{
    SInputScope()
    {
        m_Input = IInput::Create();
        m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
        m_Input->SetLowLevelSource(m_Source);
        m_Scope.emplace(SceneServices().m_HierarchyInput, m_Input);
    }
    ~SInputScope()
    {
        m_Scope.reset();
        m_Input->SetLowLevelSource(nullptr);
    }
    CWidgetsInputManager& Manager() { return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager()); }
    // A first touch on no widget, as the manager sends it to its listeners.
    void TouchElsewhere()
    {
        SGestureEventInfo touch;
        touch.type = GESTURE_FIRST_TOUCH;
        touch.state = GESTURE_STATE_BEGAN;
        Manager().HandleGestureStart(kMouseSequenceId, &touch);
    }

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_Scope;
};

struct SLine
{
    vec2 m_From;
    vec2 m_To;
};

class CLineRenderer final : public CGfxRenderer
{
public:
    void AddDebugLine(const vec2& from, const vec2& to, const color& /*value*/) override { lines.push_back({from, to}); }
    std::vector<SLine> lines;
};
} // namespace

TEST(TravelMap, FirstTouchesReachThePlacesOnlyWhileTheMapsLocationIsEntered)
{
    SInputScope input;
    STravelHierarchy h;
    auto map = h.Make<CGameMap>("Map");
    auto place = h.Make<CGameMapLocation>("Hall", map);
    place->SetWidth(100.0f);
    place->SetHeight(50.0f);
    map->OnLoad();
    place->OnLoad();
    place->SetVisited(true);
    place->SetRevealed(true);
    place->SetReachable(true);
    place->RefreshState();
    map->ShowMap(true);
    const auto preview = [&]
    {
        place->FireClickEvents(CLICK_TOUCH, vec2{});
        ASSERT_FALSE(place->IsTouchPreviewArmed()) << "the first tap previews";
    };

    preview();
    EXPECT_FALSE(input.Manager().IsListener(map.get()));
    input.TouchElsewhere();
    EXPECT_FALSE(place->IsTouchPreviewArmed()) << "nobody told the map of the touch";

    map->EnterLocation();
    EXPECT_TRUE(input.Manager().IsListener(map.get()));
    map->EnterLocation();
    EXPECT_EQ(input.Manager().GetListenerCount(), 1u) << "a second entry does not register twice";
    input.TouchElsewhere();
    EXPECT_TRUE(place->IsTouchPreviewArmed()) << "the touch elsewhere ends the preview";

    preview();
    map->LeaveLocation();
    EXPECT_FALSE(input.Manager().IsListener(map.get()));
    input.TouchElsewhere();
    EXPECT_FALSE(place->IsTouchPreviewArmed());
}

// In a hierarchy loaded to declare its resources each path draws one red line from its start place's position
// to its end place's; a path missing a place draws none, and in a game's hierarchy no path draws.
TEST(MapConnectors, APathDrawsItsDebugLineOnlyWhenResourcesAreDeclared)
{
    for (const bool declaring : {true, false})
    {
        SCOPED_TRACE(declaring);
        STravelHierarchy h(declaring);
        auto map = h.Make<CGameMap>("Map");
        auto hall = h.Make<CGameMapLocation>("Hall", map);
        auto library = h.Make<CGameMapLocation>("Library", map);
        hall->SetPosition(vec2{10.0f, 20.0f});
        library->SetPosition(vec2{300.0f, 120.0f});
        auto path = h.Make<CGameMapConnector>("Path", map);
        EditFieldText(*path, "Start Location", RefOf(*hall));
        EditFieldText(*path, "End Location", RefOf(*library));
        auto loose = h.Make<CGameMapConnector>("Loose", map);
        EditFieldText(*loose, "Start Location", RefOf(*hall));

        auto lines = std::make_shared<CLineRenderer>();
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, lines);
        path->RefreshRenderState();
        loose->RefreshRenderState();
        if (!declaring)
        {
            EXPECT_TRUE(lines->lines.empty());
            continue;
        }
        ASSERT_EQ(lines->lines.size(), 1u);
        EXPECT_EQ(lines->lines[0].m_From, hall->GetPositionAbsolute());
        EXPECT_EQ(lines->lines[0].m_To, library->GetPositionAbsolute());
        EXPECT_NE(lines->lines[0].m_From, lines->lines[0].m_To);
    }
}
} // namespace Tovra::Test
