// Debug shapes: made only in the engine's debug mode, drawn as the renderer's debug lines on pixel centres
// through the owner's transformation, each with a contrasting outline.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The debug mode on, and a renderer that keeps the lines, while it lives.
struct SDebugDrawing
{
    // The scope receives the environment's address, so the flag set in the body, after the scope
    // was built, still counts.
    SDebugDrawing() : m_EnvironmentScope(&m_Environment), m_RendererScope(SceneServices().m_Renderer, m_Renderer)
    {
        m_Environment.m_DebugFlags = kDebugModeFlag;
    }
    std::vector<SDebugLine>& Lines() { return m_Renderer->m_Lines; }

    // The order of members matters: each scope is declared after the object it points to. It is
    // therefore built later and destroyed earlier, and the services never refer to something
    // already gone.
    CMinigameEnvironment m_Environment;
    CSceneEnvironmentScope m_EnvironmentScope;
    std::shared_ptr<CLineRenderer> m_Renderer = std::make_shared<CLineRenderer>();
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> m_RendererScope;
};
} // namespace

TEST(DebugShapes, ExistOnlyInDebugMode)
{
    SMinigameHierarchy h;
    auto owner = h.Make<CHierarchyObject2D>("Board");
    CMinigameEnvironment environment;
    // The scope stays the same for both calls and only the flag changes between them, so the mode
    // is looked up each time shapes are created.
    CSceneEnvironmentScope scope(&environment);
    EXPECT_EQ(CreateDebugShapes(owner), nullptr);
    environment.m_DebugFlags = kDebugModeFlag;
    EXPECT_NE(CreateDebugShapes(owner), nullptr);
}

// With markers on, one line becomes five: four copies in the outline colour, shifted one pixel
// left, right, up and down, then the line itself. Being last, it is drawn over its outline.
TEST(DebugShapes, MarkersOutlineEveryShapeFourTimesInAContrastingColour)
{
    SMinigameHierarchy h;
    auto owner = h.Make<CHierarchyObject2D>("Board");
    SDebugDrawing drawing;
    std::shared_ptr<CDebugShapes> shapes = CreateDebugShapes(owner);
    ASSERT_NE(shapes, nullptr);
    struct SCase
    {
        color value;
        color outline;
    };
    // Bright yellow gets a black outline and dark blue a white one. The outline takes the line's
    // own alpha, 0.5 in the second case, so a faint shape doesn't get a solid border.
    const SCase cases[] = {
        {color{1.0f, 1.0f, 0.0f, 1.0f}, color{0.0f, 0.0f, 0.0f, 1.0f}},
        {color{0.0f, 0.0f, 0.5f, 0.5f}, color{1.0f, 1.0f, 1.0f, 0.5f}},
    };
    for (const SCase& c : cases)
    {
        drawing.Lines().clear();
        shapes->DrawLine(vec2{10.0f, 10.0f}, vec2{20.0f, 10.0f}, c.value);
        ASSERT_EQ(drawing.Lines().size(), 5u);
        const vec2 shifts[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
        for (size_t i = 0; i < 5; ++i)
        {
            const SDebugLine& line = drawing.Lines()[i];
            EXPECT_EQ(line.value, i < 4 ? c.outline : c.value) << i;
            // Whole coordinates land on pixel centres by adding a half: x = 10 becomes 10.5, and
            // the left copy lies at 9.5.
            EXPECT_EQ(line.from, (vec2{10.5f + shifts[i].x, 10.5f + shifts[i].y})) << i;
            EXPECT_EQ(line.to, (vec2{20.5f + shifts[i].x, 10.5f + shifts[i].y})) << i;
        }
    }
    // With markers off each edge is drawn once, so a rectangle gives 4 lines instead of 20.
    shapes->SetMarkers(false);
    drawing.Lines().clear();
    shapes->DrawRectangle(vec2{0.0f, 0.0f}, vec2{4.0f, 2.0f}, color{1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(drawing.Lines().size(), 4u);
    // The order of the edges is fixed: top, left, right, bottom. For a rectangle 4 wide and 2 high
    // at the origin the far corner is drawn at (4.5, 2.5).
    EXPECT_EQ(drawing.Lines()[0].to, (vec2{4.5f, 0.5f}));
    EXPECT_EQ(drawing.Lines()[1].to, (vec2{0.5f, 2.5f}));
    EXPECT_EQ(drawing.Lines()[2].from, (vec2{4.5f, 2.5f}));
    EXPECT_EQ(drawing.Lines()[3].to, (vec2{0.5f, 2.5f}));
}

TEST(DebugShapes, ACircleIsAClosedPolygonOf32Segments)
{
    SMinigameHierarchy h;
    auto owner = h.Make<CHierarchyObject2D>("Board");
    SDebugDrawing drawing;
    std::shared_ptr<CDebugShapes> shapes = CreateDebugShapes(owner);
    shapes->SetMarkers(false);
    shapes->DrawCircle(vec2{100.0f, 100.0f}, 50.0f, color{1.0f, 1.0f, 1.0f, 1.0f});
    const std::vector<SDebugLine>& lines = drawing.Lines();
    ASSERT_EQ(lines.size(), 32u);
    // The first point lies at angle 0, at x = 100 + 50 = 150, plus the half pixel.
    EXPECT_EQ(lines.front().from, (vec2{150.5f, 100.5f}));
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].from, lines[i - 1].to) << i;
    // The match is exact. Rounding error in the sine and cosine of a full turn may not push the
    // closing point into a neighbouring pixel.
    EXPECT_EQ(lines.back().to, lines.front().from) << "the last point comes back to the first";
    // The eighth segment ends after 8 steps of 2π / 32, a quarter turn. The expected point is
    // worked out as the shapes do it, floored to a whole pixel and then moved by a half.
    EXPECT_EQ(lines[7].to, (vec2{std::floor(100.0f + 50.0f * std::cos(8 * 0.19634955f)) + 0.5f,
                                 std::floor(100.0f + 50.0f * std::sin(8 * 0.19634955f)) + 0.5f}));
}

TEST(DebugShapes, FollowTheOwnerThenTheirOwnTransformAndTheIdentityWhenTheOwnerGoes)
{
    SMinigameHierarchy h;
    auto owner = h.Make<CHierarchyObject2D>("Board");
    owner->SetPosition(vec2{100.0f, 50.0f});
    SDebugDrawing drawing;
    std::shared_ptr<CDebugShapes> shapes = CreateDebugShapes(owner);
    shapes->SetMarkers(false);
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    shapes->DrawLine(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}, white);
    EXPECT_EQ(drawing.Lines().back().from, (vec2{100.5f, 50.5f}));

    shapes->PushTransform();
    shapes->SetTransform(MatrixScale(2.0f, 2.0f, 1.0f));
    shapes->DrawLine(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}, white);
    // The end point x = 10 is scaled to 20 and then moved by 100, giving 120.5. In the other order
    // it would be (10 + 100) × 2 = 220.
    EXPECT_EQ(drawing.Lines().back().to, (vec2{120.5f, 50.5f})) << "scaled first, then moved with the owner";
    shapes->PopTransform();
    EXPECT_EQ(shapes->GetTransform(), matrix4::Identity());
    shapes->SetTransform(MatrixTranslation(3.0f, 4.0f, 0.0f));
    // The one saved transform was taken back above, so this pop finds nothing and must drop the
    // translation rather than keep it.
    shapes->PopTransform();
    EXPECT_EQ(shapes->GetTransform(), matrix4::Identity()) << "an empty stack gives the identity";

    shapes->SetTransform(MatrixTranslation(3.0f, 4.0f, 0.0f));
    // Destroying the owner and letting go of the test's pointer leaves the shapes to cope without
    // it. They must notice that it has gone and draw at 0 + 3 and 0 + 4 instead of at the owner's
    // old place.
    h->DestroyObject(owner);
    owner.reset();
    shapes->DrawLine(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}, white);
    EXPECT_EQ(drawing.Lines().back().from, (vec2{3.5f, 4.5f})) << "the current transform alone";
}

TEST(DebugShapes, DrawNothingWithoutARenderer)
{
    SMinigameHierarchy h;
    auto owner = h.Make<CHierarchyObject2D>("Board");
    CMinigameEnvironment environment;
    environment.m_DebugFlags = kDebugModeFlag;
    CSceneEnvironmentScope scope(&environment);
    std::shared_ptr<CDebugShapes> shapes = CreateDebugShapes(owner);
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> none(SceneServices().m_Renderer, nullptr);
    // There is nothing to compare: the test passes if the call returns without touching the null
    // renderer.
    shapes->DrawCircle(vec2{}, 5.0f, color{});
}
} // namespace Tovra::Test
