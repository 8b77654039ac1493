#include "core/Source/GameObjects/CActiveElement.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActiveElement, 0)

bool CActiveElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "m_CurState", &CActiveElement::m_CurState));
    return true;
}
} // namespace Tovra
