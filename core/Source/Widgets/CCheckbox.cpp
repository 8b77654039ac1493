#include "core/Source/Widgets/CCheckbox.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCheckbox, 0)

bool CCheckbox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Checked", &CCheckbox::m_Checked));
    return true;
}
} // namespace Tovra
