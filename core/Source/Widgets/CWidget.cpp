#include "core/Source/Widgets/CWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidget, 0)

void CWidget::SetInputEnabled(bool enabled)
{
    m_WidgetFlags = enabled ? (m_WidgetFlags & ~kNoInputFlag) : (m_WidgetFlags | kNoInputFlag);
}

void CWidget::FireMouseLeave(const SGestureInfo& /*gesture*/)
{
    FireActions("OnMouseLeave");
}

bool CWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra
