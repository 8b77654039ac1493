#include "core/Source/GameObjects/Actions/CCustomAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCustomAction, 0)

bool CCustomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnTrigger"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CCustomAction::Trigger(bool repeat)
{
    const bool once = (m_BoolFields & kOnceBit) != 0;
    if (once && (m_BoolFields & kTriggeredBit) != 0)
        return;
    ++m_TriggerCount;
    FireActions("OnTrigger");
    if (once && !repeat)
        m_BoolFields |= kTriggeredBit;
}

bool CCustomAction::DoFireAction()
{
    Trigger(false);
    return true;
}
} // namespace Tovra
