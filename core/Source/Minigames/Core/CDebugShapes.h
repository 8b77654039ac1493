#pragma once
// Outlines of lines, rectangles and circles drawn over the scene as the renderer's debug lines, in the frame
// of an owner object, so that minigame boards can show their grids, cells and hit circles while they are
// built. It exists only while the engine's debug mode is on: otherwise CreateDebugShapes answers empty and
// the boards draw nothing. A contrasting one-unit outline ("markers") keeps the shapes readable on any
// picture.

#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject;
class CHierarchyObject2D;
class IGfxRenderer;

class CDebugShapes
{
public:
    // Segments of a circle.
    static constexpr int kCircleSegments = 32;

    void DrawLine(const vec2& from, const vec2& to, const color& value);
    // The four edges of the axis-parallel rectangle spanned by two opposite corners.
    void DrawRectangle(const vec2& corner, const vec2& opposite, const color& value);
    void DrawCircle(const vec2& centre, float radius, const color& value);

    // Points go through the current transform first, then through the owner's transformation.
    void SetTransform(const matrix4& transform);
    void PushTransform();
    // The last pushed transform becomes current again; the identity when none is left.
    void PopTransform();
    const matrix4& GetTransform() const { return m_Transform; }
    void SetMarkers(bool markers) { m_Markers = markers; }

private:
    friend std::shared_ptr<CDebugShapes> CreateDebugShapes(const std::shared_ptr<CHierarchyObject2D>& owner);
    CDebugShapes() = default;

    // One shape: its points joined pairwise (segment k from points[2k] to points[2k + 1]).
    void DrawSegments(const vec2* points, size_t count, const color& value);
    const matrix4& EffectiveTransform();

    std::weak_ptr<CDebugShapes> m_Self;
    std::weak_ptr<CHierarchyObject2D> m_Owner;
    bool m_Markers = true;
    bool m_Identity = true;
    matrix4 m_Transform;
    matrix4 m_Combined;
    std::vector<matrix4> m_Stack;
};

// Shapes that follow the owner's transformation; empty unless the engine's debug mode is on.
std::shared_ptr<CDebugShapes> CreateDebugShapes(const std::shared_ptr<CHierarchyObject2D>& owner);

// The renderer a piece draws its editor outlines with (links, crosses, arrows): only while the piece's
// hierarchy is an editor's data-only one, and a renderer runs; null in play.
IGfxRenderer* EditorOutlineRenderer(const CHierarchyObject& piece);
} // namespace Tovra
