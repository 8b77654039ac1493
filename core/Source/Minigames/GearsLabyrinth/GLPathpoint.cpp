/*
 * Implements the path points of the two labyrinths as two separate classes with the same life
 * cycle. Loading turns the links that content lists into the run-time neighbour list, and an edit
 * of that list builds the neighbours anew. Everything that walks the graph reads the neighbours
 * and not content's list, so a change to the links has no effect on movement until one of those
 * two steps has run.
 */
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
} // namespace

// ---- The first labyrinth's point --------------------------------------------------------------------------

bool CGLPathpoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGLPathpoint;
    // The handle is kept so that OnPropertyChange can tell an edit of the links from an edit of
    // another field.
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
    // A flag and not a count: however many calls shut the point, a single Unblock opens it again.
    // Two gears that shut the same point therefore do not wait for each other.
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
    // Changes this point's list only. An undirected link needs the same call on p, which is what
    // the linking on load provides.
    PathpointLinks::AddUnique(m_Neighbours, p);
}

std::shared_ptr<CGLPathpoint> CGLPathpoint::GetNextPathpoint(size_t i) const
{
    return PathpointLinks::At(m_Neighbours, i);
}

void CGLPathpoint::Update(float frameTime)
{
    CPanel::Update(frameTime);
    PathpointLinks::DrawLinks(*this, m_NextPathpoints);
}

void CGLPathpoint::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    PathpointLinks::ShowAsMarker(*this);
}

void CGLPathpoint::OnLoad()
{
    CPanel::OnLoad();
    // Runs after the base class has loaded. The add method is handed over because each link must
    // also be entered in the list of the point at its other end.
    PathpointLinks::LinkBothWays(GetSelfAs<CGLPathpoint>(), m_NextPathpoints, m_Neighbours, &CGLPathpoint::AddNextPathpoint);
    PathpointLinks::ShowMarkerOnlyWhenEdited(*this);
}

void CGLPathpoint::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_PathpointLinksField.Is(field))
        PathpointLinks::Relink(m_NextPathpoints, m_Neighbours);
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
    PathpointLinks::AddUnique(m_Neighbours, p);
}

void CGLPathpoint2::RemoveNextPathpoint(const std::shared_ptr<CGLPathpoint2>& p)
{
    // A null p must not be taken as a match for an entry whose point has gone.
    if (!p)
        return;
    for (auto it = m_Neighbours.begin(); it != m_Neighbours.end(); ++it)
    {
        if (it->Peek() == p.get())
        {
            // Erasing invalidates the iterator, so the search ends here. Later neighbours move
            // down by one, which matters to a caller that walks the list by index. The list of p
            // still names this point until the caller removes it there too.
            m_Neighbours.erase(it);
            return;
        }
    }
}

std::shared_ptr<CGLPathpoint2> CGLPathpoint2::GetNextPathpoint(size_t i) const
{
    return PathpointLinks::At(m_Neighbours, i);
}

CGLPathpoint2* CGLPathpoint2::PeekNextPathpoint(size_t i) const
{
    // The result is a plain pointer that keeps nothing alive: use it at once and do not store it.
    // Null past the end of the list.
    return i < m_Neighbours.size() ? m_Neighbours[i].Peek() : nullptr;
}

bool CGLPathpoint2::HasNeighbour(const CGLPathpoint2* p) const
{
    return p != nullptr && PathpointLinks::Holds(m_Neighbours, p);
}

void CGLPathpoint2::Update(float frameTime)
{
    CPanel::Update(frameTime);
    PathpointLinks::DrawLinks(*this, m_NextPathpoints);
}

void CGLPathpoint2::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    PathpointLinks::ShowAsMarker(*this);
}

void CGLPathpoint2::OnLoad()
{
    CPanel::OnLoad();
    PathpointLinks::LinkBothWays(GetSelfAs<CGLPathpoint2>(), m_NextPathpoints, m_Neighbours, &CGLPathpoint2::AddNextPathpoint);
    PathpointLinks::ShowMarkerOnlyWhenEdited(*this);
}

void CGLPathpoint2::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_Pathpoint2LinksField.Is(field))
        PathpointLinks::Relink(m_NextPathpoints, m_Neighbours);
}
} // namespace Tovra
