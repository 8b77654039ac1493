/*
 * Turns lines, rectangles and circles into pairs of points and sends them to the renderer as debug
 * lines. Each shape method builds its point list and hands it to DrawSegments, which moves the
 * points through the current transform and the owner's, snaps them to pixels and, with markers on,
 * first adds four shifted outline copies. Transform and owner are read at each draw, so a shape is
 * placed by their state at that call.
 */
#include "core/Source/Minigames/Core/CDebugShapes.h"

#include <array>
#include <cmath>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
namespace
{
// The outline is drawn once for each of these shifts around the shape.
constexpr std::array<vec2, 4> kMarkerOffsets = {vec2{-1.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, -1.0f},
                                                vec2{0.0f, 1.0f}};
// Above this luminance a shape gets a black outline, else a white one.
constexpr float kLightColour = 0.27f;
// pi / 16 as a float.
constexpr float kCircleStep = 0.19634955f;

// Lines land on pixel centres, so one-pixel lines do not smear over two.
vec2 OnPixelCentre(const vec2& point)
{
    // Floor rather than a cast, so negative coordinates snap the same way: 10.9 becomes 10.5 and
    // -0.3 becomes -0.5.
    return {std::floor(point.x) + 0.5f, std::floor(point.y) + 0.5f};
}

color OutlineOf(const color& value)
{
    // Pure red gives 0.3 and gets black; pure blue gives 0.11 and gets white.
    const float luminance = 0.3f * value.r + 0.59f * value.g + 0.11f * value.b;
    const float shade = luminance > kLightColour ? 0.0f : 1.0f;
    return color{shade, shade, shade, value.a};
}
} // namespace

std::shared_ptr<CDebugShapes> CreateDebugShapes(const std::shared_ptr<CHierarchyObject2D>& owner)
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment == nullptr || !environment->IsDebugFlagSet(kDebugModeFlag))
        return nullptr;
    // The constructor is private and this function is its friend, so std::make_shared could not
    // build the object.
    std::shared_ptr<CDebugShapes> shapes(new CDebugShapes());
    shapes->m_Self = shapes;
    shapes->m_Owner = owner;
    return shapes;
}

IGfxRenderer* EditorOutlineRenderer(const CHierarchyObject& piece)
{
    const CHierarchy* hierarchy = piece.GetHierarchyPtr();
    if (hierarchy == nullptr || !hierarchy->IsDataOnly())
        return nullptr;
    return SceneServices().m_Renderer.get();
}

void CDebugShapes::SetTransform(const matrix4& transform)
{
    m_Transform = transform;
    // Kept so that EffectiveTransform can skip a matrix product; a change of m_Transform that
    // bypasses this method would leave the flag stale.
    m_Identity = transform == matrix4::Identity();
}

void CDebugShapes::PushTransform()
{
    m_Stack.push_back(m_Transform);
}

void CDebugShapes::PopTransform()
{
    if (m_Stack.empty())
    {
        SetTransform(matrix4::Identity());
        return;
    }
    // The argument refers into the stack, so it must be copied before pop_back destroys it.
    SetTransform(m_Stack.back());
    m_Stack.pop_back();
}

const matrix4& CDebugShapes::EffectiveTransform()
{
    std::shared_ptr<CHierarchyObject2D> owner = m_Owner.lock();
    if (!owner)
        return m_Transform;
    if (m_Identity)
        m_Combined = owner->GetTransformation();
    else
        MatrixMultiply(m_Combined, m_Transform, owner->GetTransformation());
    return m_Combined;
}

void CDebugShapes::DrawSegments(const vec2* points, size_t count, const color& value)
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    const matrix4 transform = EffectiveTransform();
    auto draw = [&](const vec2& shift, const color& colour)
    {
        // Testing index + 1 keeps a count of 0 from wrapping round and leaves an unpaired last
        // point undrawn.
        for (size_t index = 0; index + 1 < count; index += 2)
        {
            // The shift is added before the transform, so a transform that scales by 2 also puts
            // the outline 2 units away.
            const vec2 from = OnPixelCentre(TransformPoint(points[index] + shift, transform));
            const vec2 to = OnPixelCentre(TransformPoint(points[index + 1] + shift, transform));
            renderer->AddDebugLine(from, to, colour);
        }
    };
    if (m_Markers)
    {
        const color outline = OutlineOf(value);
        for (const vec2& shift : kMarkerOffsets)
            draw(shift, outline);
    }
    draw(vec2{}, value);
}

void CDebugShapes::DrawLine(const vec2& from, const vec2& to, const color& value)
{
    const vec2 points[] = {from, to};
    DrawSegments(points, 2, value);
}

void CDebugShapes::DrawRectangle(const vec2& corner, const vec2& opposite, const color& value)
{
    // Corners (10, 20) and (50, 40) give right (50, 20) and below (10, 40); a negative size works
    // too, since the sums carry its sign.
    const vec2 size = opposite - corner;
    const vec2 right{corner.x + size.x, corner.y};
    const vec2 below{corner.x, corner.y + size.y};
    const vec2 far{corner.x + size.x, corner.y + size.y};
    const vec2 points[] = {corner, right, corner, below, far, right, far, below};
    DrawSegments(points, 8, value);
}

void CDebugShapes::DrawCircle(const vec2& centre, float radius, const color& value)
{
    std::array<vec2, 2 * kCircleSegments> points;
    vec2 previous{centre.x + radius, centre.y};
    for (int k = 1; k <= kCircleSegments; ++k)
    {
        // k = 32 gives 2 pi, which closes the circle; kCircleStep and kCircleSegments must change
        // together.
        const float angle = static_cast<float>(k) * kCircleStep;
        const vec2 next{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        points[2 * (k - 1)] = previous;
        points[2 * (k - 1) + 1] = next;
        previous = next;
    }
    DrawSegments(points.data(), points.size(), value);
}
} // namespace Tovra
