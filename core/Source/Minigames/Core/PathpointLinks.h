#pragma once
// What the path nodes of the minigames share: their run-time neighbour lists, built two-way at load from the
// links content names, and their look as white markers with white lines in an edited hierarchy (in play they
// are not drawn).

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
namespace PathpointNames
{
inline constexpr const char* kNextPathpoints = "Next pathpoints";
inline constexpr const char* kMarkerTexture = "_whitetex.png";
inline constexpr float kMarkerSize = 10.0f;
} // namespace PathpointNames

// The object a weak reference names while it still belongs to its hierarchy: one destroyed there but still
// held somewhere counts as gone.
template <class T>
std::shared_ptr<T> LockLive(const std::weak_ptr<T>& reference)
{
    // Returned as named, so that no second reference is taken: a walk locks one a step.
    std::shared_ptr<T> object = reference.lock();
    if (object && object->GetHierarchyPtr() == nullptr)
        object.reset();
    return object;
}

// A run-time link to a neighbour: the weak reference, and the object itself for look-ups that only compare
// or measure (read only while the reference has not expired).
template <class P>
struct SPathpointLink
{
    std::weak_ptr<P> m_Point;
    P* m_Object = nullptr;

    P* Peek() const { return !m_Point.expired() && m_Object->GetHierarchyPtr() != nullptr ? m_Object : nullptr; }
};

namespace PathpointLinks
{
template <class P>
bool Holds(const std::vector<SPathpointLink<P>>& list, const P* p)
{
    for (const SPathpointLink<P>& entry : list)
    {
        if (entry.Peek() == p)
            return true;
    }
    return false;
}

template <class P>
void Append(std::vector<SPathpointLink<P>>& list, const std::shared_ptr<P>& p)
{
    list.push_back(SPathpointLink<P>{p, p.get()});
}

template <class P>
void AddUnique(std::vector<SPathpointLink<P>>& list, const std::shared_ptr<P>& p)
{
    if (p && !Holds(list, p.get()))
        Append(list, p);
}

template <class P>
std::shared_ptr<P> At(const std::vector<SPathpointLink<P>>& list, size_t i)
{
    return i < list.size() ? LockLive(list[i].m_Point) : nullptr;
}

// Each listed point that resolves joins this point's neighbours (a repeat kept, as loading has always done)
// and hears of the link back through its own add, which takes no repeats.
template <class P>
void LinkBothWays(const std::shared_ptr<P>& me, const std::vector<reference_ptr<P>>& links,
                  std::vector<SPathpointLink<P>>& list, void (P::*addBack)(const std::shared_ptr<P>&))
{
    for (const reference_ptr<P>& link : links)
    {
        if (std::shared_ptr<P> other = link.lock())
        {
            Append(list, other);
            ((*other).*addBack)(me);
        }
    }
}

template <class P>
void Relink(const std::vector<reference_ptr<P>>& links, std::vector<SPathpointLink<P>>& list)
{
    list.clear();
    for (const reference_ptr<P>& link : links)
    {
        if (std::shared_ptr<P> other = link.lock())
            Append(list, other);
    }
}

inline void ShowAsMarker(CPanel& point)
{
    point.SetTexture(PathpointNames::kMarkerTexture);
    point.SetWidth(PathpointNames::kMarkerSize);
    point.SetHeight(PathpointNames::kMarkerSize);
    point.SetPivotInCenter(true);
}

// The edited hierarchy shows a point as its marker; in play it is not drawn.
inline void ShowMarkerOnlyWhenEdited(CPanel& point)
{
    const std::shared_ptr<CHierarchy> hierarchy = point.GetHierarchy();
    if (hierarchy && hierarchy->IsDataOnly())
        ShowAsMarker(point);
    else
        point.SetVisible(false);
}

template <class P, class Self>
void DrawLinks(Self& self, const std::vector<reference_ptr<P>>& links)
{
    IGfxRenderer* renderer = EditorOutlineRenderer(self);
    if (renderer == nullptr)
        return;
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    const vec2 from = self.GetPositionAbsolute();
    for (const reference_ptr<P>& link : links)
    {
        if (std::shared_ptr<P> other = link.lock())
            renderer->AddDebugLine(from, other->GetPositionAbsolute(), white);
    }
}
} // namespace PathpointLinks
} // namespace Tovra
