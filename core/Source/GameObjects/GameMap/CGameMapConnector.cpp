/*
 * Answers whether the path between two map places can be walked in either direction, and runs a
 * marker that hints at an unvisited place at one of its ends. OnCreate makes the marker image,
 * OnLoad gives it the texture and size held by the owning map, and Update decides whether it is
 * wanted. That decision sits in m_MarkerWanted, which UpdateMarkerVisibility combines with the
 * path's own visibility. The image may be missing, so the later methods that touch it test it
 * first.
 */
#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMapConnector, 0)

bool CGameMapConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Start Location", &CGameMapConnector::m_StartLocation));
    type->AddField(CreateField("", "End Location", &CGameMapConnector::m_EndLocation));
    type->AddField(CreateField("", "One Way Connection", &CGameMapConnector::m_OneWay));
    type->AddField(CreateField("", "Show Available Location", &CGameMapConnector::m_ShowAvailableLocation));
    type->AddField(CreateField("", "Location Available Offset", &CGameMapConnector::m_LocationAvailableOffset));
    type->AddField(SetFieldFlags(CreateField("", "First Load", &CGameMapConnector::m_FirstLoad), 1));
    return true;
}

// Both ends must exist, be unlocked and be revealed; whether they are reachable or visited plays
// no part here.
bool CGameMapConnector::CanTraverseForward() const
{
    std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    return !m_Locked && start && end && !start->IsLocked() && !end->IsLocked() && start->IsRevealed() &&
           end->IsRevealed();
}

// Builds on the forward test, so a lock on the path or on either end stops both directions.
bool CGameMapConnector::CanTraverseBackward() const
{
    return !m_OneWay && CanTraverseForward();
}

void CGameMapConnector::UpdateMarkerVisibility()
{
    if (m_MarkerImage)
        m_MarkerImage->SetVisible(m_ShowAvailableLocation && m_MarkerWanted && IsVisible());
}

void CGameMapConnector::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    m_MarkerImage = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!m_MarkerImage)
        return;
    m_MarkerImage->SetTexture(std::string());
    m_MarkerImage->SetBlendMode(GFX_BLEND_ALPHA);
    m_MarkerImage->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    m_MarkerImage->SetSize(100.0f, 100.0f);
    m_MarkerImage->SetVisible(m_ShowAvailableLocation && m_MarkerWanted);
}

void CGameMapConnector::OnLoad()
{
    CPanel::OnLoad();
    // With the creation flag set, the first-load step is skipped and m_FirstLoad stays set, so an
    // ordinary load can still do the initial hiding.
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return;
    std::shared_ptr<CGameMap> map = CGameMap::FindAbove(*this);
    if (m_FirstLoad)
    {
        SetVisible(false);
        m_FirstLoad = false;
    }
    if (!m_MarkerImage || !map)
        return;
    m_MarkerPosition = m_LocationAvailableOffset;
    SetDrawableTexture(*m_MarkerImage, map->GetSubLocationAvailableTexture());
    const vec2& size = map->GetSubLocationAvailableSize();
    m_MarkerImage->SetSize(size.x, size.y);
    // Centring reads the image's width and height, so the marker is placed only after SetSize.
    OnTransformationChanged();
    UpdateMarkerVisibility();
}

void CGameMapConnector::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_ShowAvailableLocation)
        return;
    m_MarkerWanted = false;
    std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    const auto beckons = [](const CGameMapLocation& near, const CGameMapLocation& far)
    { return near.IsVisited() && !far.IsVisited() && far.IsReachable(); };
    // A one-way path looks at its end alone. A two-way path needs one visited end and one that is
    // reachable but unvisited: with both visited, or neither, the marker stays hidden.
    if (m_OneWay)
        m_MarkerWanted = end && !end->IsVisited() && end->IsReachable();
    else if (start && end)
        m_MarkerWanted = beckons(*start, *end) || beckons(*end, *start);
    UpdateMarkerVisibility();
}

void CGameMapConnector::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    UpdateMarkerVisibility();
}

void CGameMapConnector::OnTransformationChanged()
{
    CPanel::OnTransformationChanged();
    if (!m_MarkerImage)
        return;
    // Unlike the places' markers, a path's marker scales with the path.
    const vec2& pivot = GetPivot();
    matrix4 transform;
    // Centres the marker on its position, counted from the pivot: position 100, width 40 and pivot
    // 50 give 100 - 20 + 50 = 130.
    transform.m[12] = m_MarkerPosition.x - m_MarkerImage->GetWidth() * 0.5f + pivot.x;
    transform.m[13] = m_MarkerPosition.y - m_MarkerImage->GetHeight() * 0.5f + pivot.y;
    m_MarkerImage->SetTransform(transform);
}

void CGameMapConnector::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    // The debug line needs the creation flag set, the very case in which OnLoad leaves the marker
    // alone.
    if (m_pHierarchy == nullptr || !m_pHierarchy->GetCreationFlag1())
        return;
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    if (renderer && start && end)
        renderer->AddDebugLine(start->GetPositionAbsolute(), end->GetPositionAbsolute(), color{1.0f, 0.0f, 0.0f, 1.0f});
}
} // namespace Tovra
