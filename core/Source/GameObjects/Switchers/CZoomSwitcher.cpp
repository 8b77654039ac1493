#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomSwitcher, 0)

bool CZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnCloseUp"), kFieldCustom));
    type->AddField(CreateField("", "Target", &CZoomSwitcher::m_Target));
    type->AddField(CreateField("", "Cursor Type", &CZoomSwitcher::m_CursorType)) | FieldFlags(0x40);
    return true;
}

void CZoomSwitcher::SetTarget(const std::shared_ptr<CZoomContent>& target)
{
    m_Target = reference_ptr<CZoomContent>(target);
}

void CZoomSwitcher::OpenZoom()
{
    if (!m_Target.lock())
        return;
    FireActions("OnCloseUp");
}
} // namespace Tovra
