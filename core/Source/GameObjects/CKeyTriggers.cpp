/*
 * Turns key releases and location entry into content events. Both key triggers follow one path: an
 * open console ends it, then the base widget gets the key, and a key it leaves unhandled is
 * compared and may fire the action list. The level object runs the base entry first, then raises
 * its trigger unless an earlier entry holds it back.
 */
#include "core/Source/GameObjects/CKeyTriggers.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CKeyTrigger, 0)
TV_RTTI_IMPLEMENT(CBackButtonTrigger, 0)
TV_RTTI_IMPLEMENT(CLevelActions, 0)

namespace
{
// The console takes the keys while it is open.
bool IsConsoleTakingKeys()
{
    IInGameConsole* console = IInGameConsole::GetInstance();
    return console != nullptr && console->GetFlag();
}
} // namespace

bool CKeyTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Character", &CKeyTrigger::m_Key), 0x40));
    type->AddField(CreateField("", "Debug mode only", &CKeyTrigger::m_DebugOnly));
    type->AddField(SetFieldFlags(CreateField("Events", "OnKeyPressed"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CKeyTrigger::KeyboardKeyUp(int32_t key)
{
    if (IsConsoleTakingKeys())
        return false;
    if (CWidget::KeyboardKeyUp(key))
        return true;
    if (key != m_Key)
        return false;
    // With the default values, releasing key 136 passes the comparison above and stops here,
    // because m_DebugOnly is true and m_DebugBuild is false; with m_DebugOnly cleared it goes on
    // to fire and returns true.
    if (m_DebugOnly && !m_DebugBuild)
        return false;
    FireActions("OnKeyPressed");
    return true;
}

bool CBackButtonTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnBackButtonKeyPressed"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CBackButtonTrigger::KeyboardKeyUp(int32_t key)
{
    if (IsConsoleTakingKeys())
        return false;
    if (CWidget::KeyboardKeyUp(key))
        return true;
    if (key != kBackKey)
        return false;
    FireActions("OnBackButtonKeyPressed");
    return true;
}

bool CLevelActions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "On enter only once", &CLevelActions::m_OnlyOnce)) |
        FieldDescription("Call on enter trigger only once");
    type->AddField(SetFieldFlags(CreateField("", "OnEnterAlreadyInvoked", &CLevelActions::m_AlreadyInvoked), 1));
    type->AddTrigger(CreateTriggerDef("On level enter"));
    return true;
}

void CLevelActions::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    if (m_OnlyOnce && m_AlreadyInvoked)
        return;
    // Set before the trigger fires, so an entry made from a listener already finds it set. It is
    // set even with m_OnlyOnce off, so switching that on later also counts the earlier entries.
    m_AlreadyInvoked = true;
    FireTrigger("On level enter");
}
} // namespace Tovra
