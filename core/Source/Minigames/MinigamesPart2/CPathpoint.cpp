/*
 * Stores a node's links and flags and reports when a piece passes it. Content fills the one-way
 * successor list; loading turns it into connections on both nodes, and an edit of that list
 * rebuilds them. The drawing and linking work is done by the PathpointLinks helpers.
 */
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPathpoint, 0)

namespace
{
// Kept from registration so that an edit of this list can be told from edits of other fields.
SFieldHandle s_NextPathpointsField;
} // namespace

bool CPathpoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPathpoint;
    s_NextPathpointsField.Set(
        type->AddField(CreateVectorField("", PathpointNames::kNextPathpoints, &C::m_NextPathpoints)));
    type->AddField(CreateField("", "Start pathpoint", &C::m_Start));
    type->AddField(CreateField("", "End pathpoint", &C::m_End));
    type->AddField(CreateField("", "Special pathpoint", &C::m_Special));
    type->AddField(CreateField("", "Checkpoint pathpoint", &C::m_Checkpoint));
    type->AddField(CreateField("", "Blocked", &C::m_Blocked));
    type->AddField(CreateField("", "Progress", &C::m_Progress));
    type->AddFunction(CreateFunction("Block", &C::Block));
    type->AddFunction(CreateFunction("Unblock", &C::Unblock));
    for (const char* list : {kPassedEvent, kPassedForwardEvent, kPassedBackwardEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CPathpoint::AddConnection(const std::shared_ptr<CPathpoint>& point)
{
    // Also handed to LinkBothWays as the way to add a link, so a pair that names each other does
    // not get double entries.
    PathpointLinks::AddUnique(m_Connections, point);
}

void CPathpoint::FirePassed(const CPathpoint& otherEnd)
{
    // Equal progress counts as forward: from a node at 3, an end at 1 is backward, ends at 3 or 5
    // are forward. The directed event goes before the general one.
    FireActions(otherEnd.GetProgress() < m_Progress ? kPassedBackwardEvent : kPassedForwardEvent);
    FireActions(kPassedEvent);
}

void CPathpoint::Update(float frameTime)
{
    CPanel::Update(frameTime);
    PathpointLinks::DrawLinks(*this, m_NextPathpoints);
}

void CPathpoint::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    PathpointLinks::ShowAsMarker(*this);
}

void CPathpoint::OnLoad()
{
    CPanel::OnLoad();
    // Works on the successor list, so that list must be filled before the load reaches this point.
    PathpointLinks::LinkBothWays(GetSelfAs<CPathpoint>(), m_NextPathpoints, m_Connections,
                                 &CPathpoint::AddConnection);
    PathpointLinks::ShowMarkerOnlyWhenEdited(*this);
}

void CPathpoint::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Flags and progress are read directly when asked for, so only the link list needs work after
    // an edit.
    if (s_NextPathpointsField.Is(field))
        PathpointLinks::Relink(m_NextPathpoints, m_Connections);
}
} // namespace Tovra
