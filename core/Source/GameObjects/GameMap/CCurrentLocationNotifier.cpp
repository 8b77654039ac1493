#include "core/Source/GameObjects/GameMap/CCurrentLocationNotifier.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCurrentLocationNotifier, 0)

bool CCurrentLocationNotifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Hierarchy", &CCurrentLocationNotifier::m_Hierarchy)) |
        FieldDescription("Select a Hierarchy object.");
    return true;
}

void CCurrentLocationNotifier::SetLocation(const std::shared_ptr<CProject_Hierarchy>& location)
{
    m_Hierarchy = reference_ptr<CProject_Hierarchy>(location);
}

void CCurrentLocationNotifier::Update(float frameTime)
{
    CButton::Update(frameTime);
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    const bool parentVisible = parent && parent->IsVisible();
    if (parentVisible && !m_ParentWasVisible)
        CheckLocation();
    m_ParentWasVisible = parentVisible;
}

void CCurrentLocationNotifier::CheckLocation()
{
    std::shared_ptr<CProject_Hierarchy> node = m_Hierarchy.lock();
    std::shared_ptr<CProject> project = node ? node->GetProjectObject() : nullptr;
    std::shared_ptr<CHierarchy> loaded = project ? project->FindProjectNodeFor(node.get()) : nullptr;
    std::shared_ptr<CHierarchy> own = GetHierarchy();
    if (!loaded || !own)
        return;
    SetVisible(loaded->GetGuid() == own->GetGuid());
}
} // namespace Tovra
