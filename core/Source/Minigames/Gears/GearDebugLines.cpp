/*
 * Draws gear circles and area boxes as debug lines, for objects whose hierarchy holds data only.
 * Both drawing functions first ask GearInspectionRenderer for a renderer and draw nothing when it
 * gives null. Shapes are built as offsets round an object's absolute position, so a size measured
 * in the view has to be mapped into the scene before use.
 */
#include "core/Source/Minigames/Gears/GearDebugLines.h"

#include <cmath>
#include <memory>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra::GearDebugLines
{
namespace
{
constexpr int kGearRingSegments = 50;
constexpr float kGearRingTurn = 6.28318531f;
const color kGearDebugGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The renderer to draw for, when the object's hierarchy is only being inspected.
IGfxRenderer* GearInspectionRenderer(const CHierarchyObject2D& object)
{
    const CHierarchy* hierarchy = object.GetHierarchyPtr();
    if (hierarchy == nullptr || !hierarchy->IsDataOnly())
        return nullptr;
    return SceneServices().m_Renderer.get();
}
} // namespace

void DrawGearRings(CHierarchyObject2D& gear, float radius)
{
    // An infinite or NaN radius would give line ends that are no usable positions. A radius of 0
    // passes and gives lines of no length.
    IGfxRenderer* renderer = GearInspectionRenderer(gear);
    if (renderer == nullptr || !std::isfinite(radius))
        return;
    const vec2 at = gear.GetPositionAbsolute();
    for (const float r : {radius, 0.75f * radius})
    {
        for (int i = 1; i <= kGearRingSegments; ++i)
        {
            // Chord i joins the points i - 1 and i fiftieths of a turn round, 7.2 degrees apart.
            // At i = 50 the angle is a full turn, which closes the ring.
            const float a = static_cast<float>(i) * kGearRingTurn / kGearRingSegments;
            const float b = static_cast<float>(i - 1) * kGearRingTurn / kGearRingSegments;
            renderer->AddDebugLine(at + vec2{r * std::sin(b), r * std::cos(b)},
                                   at + vec2{r * std::sin(a), r * std::cos(a)}, kGearDebugGreen);
        }
    }
}

void DrawAreaOutline(CHierarchyObject2D& area)
{
    IGfxRenderer* renderer = GearInspectionRenderer(area);
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(area.GetScene());
    if (renderer == nullptr || !scene)
        return;
    const vec2 half = scene->ViewVectorToScene(vec2{area.GetWidth(), area.GetHeight()}) * 0.5f;
    const vec2 at = area.GetPositionAbsolute();
    const vec2 corners[4] = {at + vec2{-half.x, -half.y}, at + vec2{half.x, -half.y}, at + vec2{half.x, half.y},
                             at + vec2{-half.x, half.y}};
    // The corners go round the box in order; the remainder takes corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        renderer->AddDebugLine(corners[i], corners[(i + 1) % 4], kGearDebugGreen);
}
} // namespace Tovra::GearDebugLines
