/*
 * Ties a service kind to a screen position through two list-picked fields, finds the matching
 * sign-in service on request, and moves the position when a newly chosen service can't show it.
 * The change handler recognises fields by the handles that registration fills, so registration has
 * to run first.
 */
#include "core/Source/GameObjects/Achievements/CServiceNotificationPositionPair.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
// A record of the project file, not a scene object of its own (flag 8).
TV_RTTI_IMPLEMENT(CServiceNotificationPositionPair, 8)

namespace
{
SFieldHandle s_ServiceField;
SFieldHandle s_PositionField;

bool IsMiddlePosition(int32_t position)
{
    return position == ENotificationPosition::TopMiddle || position == ENotificationPosition::BottomMiddle;
}
} // namespace

bool CServiceNotificationPositionPair::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_ServiceField.Set(type->AddField(CreateField("", "Service", &CServiceNotificationPositionPair::m_ServiceKind)) |
                       FieldFlags(kFieldPickedFromList));
    s_PositionField.Set(
        type->AddField(CreateField("", "Position", &CServiceNotificationPositionPair::m_Position)) |
        FieldFlags(kFieldPickedFromList));
    return true;
}

std::shared_ptr<ICredentialsService> CServiceNotificationPositionPair::GetCredentialsService() const
{
    const std::shared_ptr<IFeaturePack>& pack = SceneServices().m_FeaturePack;
    // The field holds the kind as a plain integer, so it is cast to the enum for the lookup.
    return pack ? pack->GetCredentialsService(static_cast<Credentials::Type>(m_ServiceKind)) : nullptr;
}

void CServiceNotificationPositionPair::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (!s_ServiceField.Is(field) || m_ServiceKind != Credentials::TypeSteam || !IsMiddlePosition(m_Position))
        return;
    // The table's order decides, not the enum's numbers. With Steam chosen and TopMiddle (4)
    // stored, the first entry, TopLeft (0), already passes the test and becomes the position.
    for (const ENotificationPosition::SEntry& entry : ENotificationPosition::kTable)
    {
        if (!IsMiddlePosition(entry.m_Value))
        {
            m_Position = entry.m_Value;
            // The member was written directly, so the change is announced here under the
            // position's own handle.
            NotifyFieldChanged(s_PositionField);
            return;
        }
    }
}
} // namespace Tovra
