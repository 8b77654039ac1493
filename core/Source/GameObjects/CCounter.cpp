/*
 * Counts steps down to a run of actions, and shifts a widget according to a "game.json" switch.
 * Both remember what was already done, in m_Count and m_OffsetAdded, so repeated calls do not
 * repeat the effect.
 */
#include "core/Source/GameObjects/CCounter.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CContentFilters.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCounter, 0)
TV_RTTI_IMPLEMENT(CVarOffset, 0)

bool CCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Logic", "Expired Counter", &CCounter::m_Count)) |
        FieldDescription("When this value reaches 0, the OnExpired actions will be executed. This value can be "
                         "decremented using actions.");
    type->AddField(SetFieldFlags(CreateField("Events", "OnExpired"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CCounter::Decrement()
{
    // Starting from 2, the second call reaches 0 and fires, and a third returns here. The default
    // of -1 also stops here until SetCount gives a positive value.
    if (m_Count <= 0)
        return;
    --m_Count;
    if (m_Count == 0)
        FireActions("OnExpired");
}

bool CVarOffset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Var name", &CVarOffset::m_VarName)) |
        FieldDescription("Provide a name for the var in game.json to be checked.");
    type->AddField(CreateField("", "Offset", &CVarOffset::m_Offset)) |
        FieldDescription("Offset for which children will be moved if var is defined");
    type->AddField(SetFieldFlags(CreateField("", "Offset Added", &CVarOffset::m_OffsetAdded), 1));
    return true;
}

void CVarOffset::EnterLocation()
{
    CWidget::EnterLocation();
    if (!GetProject())
        return;
    SetPivotInCenter(false);
    const bool on = IsGameJsonSwitchOn(m_VarName);
    // Only a difference between switch and flag moves the widget. With x at 100 and an offset of
    // 20, the first entry with the switch on gives 120 and later ones keep it; switched off, it
    // returns to 100. The way back subtracts the current m_Offset, so it is exact only if that
    // value has not changed in between.
    if (on && !m_OffsetAdded)
    {
        SetPosition(GetPosition() + m_Offset);
        m_OffsetAdded = true;
    }
    else if (!on && m_OffsetAdded)
    {
        SetPosition(GetPosition() - m_Offset);
        m_OffsetAdded = false;
    }
}
} // namespace Tovra
