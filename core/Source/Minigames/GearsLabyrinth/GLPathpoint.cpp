#include "core/Source/Minigames/GearsLabyrinth/GLPathpoint.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGLPathpoint, 0)
TV_RTTI_IMPLEMENT(CGLPathpoint2, 0)

namespace
{
using namespace GearsLabyrinthNames;

SFieldHandle s_PathpointLinksField;
SFieldHandle s_Pathpoint2LinksField;

template <class P>
bool PathpointListHolds(const std::vector<SPathpointLink<P>>& list, const P* p)
{
    for (const SPathpointLink<P>& entry : list)
    {
        if (entry.Peek() == p)
            return true;
    }
    return false;
}

template <class P>
void PathpointAppend(std::vector<SPathpointLink<P>>& list, const std::shared_ptr<P>& p)
{
    list.push_back(SPathpointLink<P>{p, p.get()});
}

template <class P>
void PathpointAddUnique(std::vector<SPathpointLink<P>>& list, const std::shared_ptr<P>& p)
{
    if (p && !PathpointListHolds(list, p.get()))
        PathpointAppend(list, p);
}

template <class P>
std::shared_ptr<P> PathpointAt(const std::vector<SPathpointLink<P>>& list, size_t i)
{
    return i < list.size() ? LockLive(list[i].m_Point) : nullptr;
}

// Each listed point that resolves joins this point's neighbours (a repeat kept, as loading has always done)
// and hears of the link back (without repeats).
template <class P>
void PathpointLinkBothWays(P& self, const std::vector<reference_ptr<P>>& links, std::vector<SPathpointLink<P>>& list)
{
    const std::shared_ptr<P> me = self.template GetSelfAs<P>();
    for (const reference_ptr<P>& link : links)
    {
        if (std::shared_ptr<P> other = link.lock())
        {
            PathpointAppend(list, other);
            other->AddNextPathpoint(me);
        }
    }
}

template <class P>
void PathpointRelink(const std::vector<reference_ptr<P>>& links, std::vector<SPathpointLink<P>>& list)
{
    list.clear();
    for (const reference_ptr<P>& link : links)
    {
        if (std::shared_ptr<P> other = link.lock())
            PathpointAppend(list, other);
    }
}

void ShowAsMarker(CPanel& point)
{
    point.SetTexture(kMarkerTexture);
    point.SetWidth(kMarkerSize);
    point.SetHeight(kMarkerSize);
    point.SetPivotInCenter(true);
}

// The edited hierarchy shows a point as its marker; in play it is not drawn.
void ShowMarkerOnlyWhenEdited(CPanel& point)
{
    const std::shared_ptr<CHierarchy> hierarchy = point.GetHierarchy();
    if (hierarchy && hierarchy->IsDataOnly())
        ShowAsMarker(point);
    else
        point.SetVisible(false);
}

template <class P>
void DrawPathpointLinks(P& self, const std::vector<reference_ptr<P>>& links)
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
} // namespace

// ---- The first labyrinth's point --------------------------------------------------------------------------

bool CGLPathpoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGLPathpoint;
    s_PathpointLinksField.Set(type->AddField(CreateVectorField("", kNextPathpoints, &C::m_NextPathpoints)));
    type->AddField(CreateField("", "Start pathpoint", &C::m_StartPathpoint));
    type->AddField(CreateField("", "End pathpoint", &C::m_EndPathpoint));
    type->AddField(CreateField("", "Special pathpoint", &C::m_Special));
    type->AddField(CreateField("", "Checkpoint pathpoint", &C::m_Checkpoint));
    type->AddField(CreateField("", "Blocked", &C::m_Blocked));
    type->AddField(CreateField("", "Progress", &C::m_Progress));
    type->AddFunction(CreateFunction("Block", &C::Block));
    type->AddFunction(CreateFunction("Unblock", &C::Unblock));
    for (const char* list : {kPathpointPassed, "OnPathpointPassedForward", "OnPathpointPassedBackward"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGLPathpoint::Block()
{
    m_Blocked = true;
    TV_LOG_INFO(1, "LAB: Block %s", GetName().c_str());
}

void CGLPathpoint::Unblock()
{
    m_Blocked = false;
    TV_LOG_INFO(1, "LAB: Unblock %s", GetName().c_str());
}

void CGLPathpoint::AddNextPathpoint(const std::shared_ptr<CGLPathpoint>& p)
{
    PathpointAddUnique(m_Neighbours, p);
}

std::shared_ptr<CGLPathpoint> CGLPathpoint::GetNextPathpoint(size_t i) const
{
    return PathpointAt(m_Neighbours, i);
}

void CGLPathpoint::Update(float frameTime)
{
    CPanel::Update(frameTime);
    DrawPathpointLinks(*this, m_NextPathpoints);
}

void CGLPathpoint::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    ShowAsMarker(*this);
}

void CGLPathpoint::OnLoad()
{
    CPanel::OnLoad();
    PathpointLinkBothWays(*this, m_NextPathpoints, m_Neighbours);
    ShowMarkerOnlyWhenEdited(*this);
}

void CGLPathpoint::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_PathpointLinksField.Is(field))
        PathpointRelink(m_NextPathpoints, m_Neighbours);
}

// ---- The second labyrinth's point -------------------------------------------------------------------------

bool CGLPathpoint2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGLPathpoint2;
    s_Pathpoint2LinksField.Set(type->AddField(CreateVectorField("", kNextPathpoints, &C::m_NextPathpoints)));
    type->AddField(SetFieldFlags(CreateField("Events", kPathpointPassed), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGLPathpoint2::AddNextPathpoint(const std::shared_ptr<CGLPathpoint2>& p)
{
    PathpointAddUnique(m_Neighbours, p);
}

void CGLPathpoint2::RemoveNextPathpoint(const std::shared_ptr<CGLPathpoint2>& p)
{
    if (!p)
        return;
    for (auto it = m_Neighbours.begin(); it != m_Neighbours.end(); ++it)
    {
        if (it->Peek() == p.get())
        {
            m_Neighbours.erase(it);
            return;
        }
    }
}

std::shared_ptr<CGLPathpoint2> CGLPathpoint2::GetNextPathpoint(size_t i) const
{
    return PathpointAt(m_Neighbours, i);
}

CGLPathpoint2* CGLPathpoint2::PeekNextPathpoint(size_t i) const
{
    return i < m_Neighbours.size() ? m_Neighbours[i].Peek() : nullptr;
}

bool CGLPathpoint2::HasNeighbour(const CGLPathpoint2* p) const
{
    return p != nullptr && PathpointListHolds(m_Neighbours, p);
}

void CGLPathpoint2::Update(float frameTime)
{
    CPanel::Update(frameTime);
    DrawPathpointLinks(*this, m_NextPathpoints);
}

void CGLPathpoint2::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    ShowAsMarker(*this);
}

void CGLPathpoint2::OnLoad()
{
    CPanel::OnLoad();
    PathpointLinkBothWays(*this, m_NextPathpoints, m_Neighbours);
    ShowMarkerOnlyWhenEdited(*this);
}

void CGLPathpoint2::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_Pathpoint2LinksField.Is(field))
        PathpointRelink(m_NextPathpoints, m_Neighbours);
}
} // namespace Tovra
