#include "core/Source/Widgets/CToggleButton.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CToggleButton, 0)

bool CToggleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Toggled", &CToggleButton::m_Toggled));
    return true;
}
} // namespace Tovra
