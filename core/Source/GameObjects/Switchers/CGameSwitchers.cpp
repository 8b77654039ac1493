/*
 * Gives each kind of hierarchy switcher its defaults, its editable fields and its few departures
 * from the base behaviour. Constructors set flag bits and markers, and the registered fields can
 * then change some of them. The overridden events call the base class first and add a cursor or
 * glimmering change afterwards. Two switchers also control their target: the back switcher filters
 * what it is given, and the intro switcher picks one at the moment of switching.
 */
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocationSwitcher, 0)
TV_RTTI_IMPLEMENT(CBackSwitcher, 0)
TV_RTTI_IMPLEMENT(CFullscreenZoomSwitcher, 0)
TV_RTTI_IMPLEMENT(CMinigameSwitcher, 0)
TV_RTTI_IMPLEMENT(CExitGameSwitcher, 0)
TV_RTTI_IMPLEMENT(CForceNewGameSwitcher, 0)
TV_RTTI_IMPLEMENT(CExtrasSwitcher, 0)
TV_RTTI_IMPLEMENT(CSkipIntroSwitcher, 0)

namespace
{
constexpr const char* kSwitcherCloseUpCursor = "Close Up";
constexpr const char* kSwitcherNavBackCursor = "Nav Back";
} // namespace

// ---- CLocationSwitcher ---------------------------------------------------------------------------------

CLocationSwitcher::CLocationSwitcher()
{
    m_TapShowsContextFirst = 1;
    // Set by default, so a new switcher counts as a location switch until "Is On Diary Map" is
    // turned off. The field edits this one bit and leaves the rest of the word alone.
    m_BoolFields |= kLocationSwitchBit;
}

bool CLocationSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("Logic", "Is On Diary Map", &CLocationSwitcher::m_BoolFields, kLocationSwitchBit));
    return true;
}

// ---- CBackSwitcher -------------------------------------------------------------------------------------

CBackSwitcher::CBackSwitcher()
{
    m_Back = true;
}

bool CBackSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Logic", "Can back to HO", &CBackSwitcher::m_CanBackToHO)) |
        FieldDescription("Allow back to HO");
    type->AddField(CreateField("Logic", "Can back to Minigame", &CBackSwitcher::m_CanBackToMinigame)) |
        FieldDescription("Allow back to Minigame");
    return true;
}

// A null or refused target leaves the previous one in place, so this call can't be used to clear
// the target. For example, with "Can back to HO" off, a switcher aimed at a location and then
// offered a hidden-object scene still leads to the location.
void CBackSwitcher::SetTarget(const std::shared_ptr<CProject_Hierarchy>& target)
{
    if (!target)
        return;
    // The kinds are told apart by the text of the class name, so these literals have to match what
    // the classes report; after a rename the two options would silently stop refusing.
    const std::string_view kind = target->GetClassName();
    if ((!m_CanBackToHO && kind == "CProject_HOGame") || (!m_CanBackToMinigame && kind == "CProject_MiniGame"))
        return;
    CLocationSwitcher::SetTarget(target);
}

void CBackSwitcher::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CLocationSwitcher::FireMouseEnter(from, position);
    // Tested after the base class has handled the event, so a switcher that can't be used right
    // now doesn't promise a way back.
    if (IsInteractive())
        SetHoverCursor(kSwitcherNavBackCursor);
}

void CBackSwitcher::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CLocationSwitcher::FireMouseLeave(to, position);
    // Reset without asking whether the switcher is interactive: that may have changed while the
    // pointer was over it, and the cursor would otherwise stay behind.
    SetHoverCursor("");
}

// ---- CFullscreenZoomSwitcher ---------------------------------------------------------------------------

CFullscreenZoomSwitcher::CFullscreenZoomSwitcher()
{
    // Cleared so that glimmering goes on after a visit unless the field is turned on.
    m_BoolFields &= ~kNoGlimmerAfterVisitBit;
}

bool CFullscreenZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "Turn off glimmering after visit", &CFullscreenZoomSwitcher::m_BoolFields,
                                   kNoGlimmerAfterVisitBit));
    type->AddFunction(CreateFunction("UseOnObject", &CFullscreenZoomSwitcher::UseOnObjectReflected));
    return true;
}

void CFullscreenZoomSwitcher::OnCreate(bool loading)
{
    CLocationSwitcher::OnCreate(loading);
    // Only a freshly made switcher gets the default; on loading, the cursor is left alone here so
    // that a saved choice isn't overwritten.
    if (!loading)
        SetCursorName(kSwitcherCloseUpCursor);
}

void CFullscreenZoomSwitcher::DoSwitchTarget()
{
    CLocationSwitcher::DoSwitchTarget();
    // Read after the switch has been carried out. The bit itself stays set, so every further visit
    // turns glimmering off again.
    if ((m_BoolFields & kNoGlimmerAfterVisitBit) != 0)
        EnableGlimmering(false);
}

// Registered under the name "UseOnObject", so a call by that name finds a function and has no
// effect, in line with the virtual UseOnObject, which answers false.
void CFullscreenZoomSwitcher::UseOnObjectReflected(std::shared_ptr<CItem> /*item*/) {}

// ---- CMinigameSwitcher ---------------------------------------------------------------------------------

CMinigameSwitcher::CMinigameSwitcher()
{
    m_BoolFields &= ~kNoGlimmerAfterVisitBit;
}

bool CMinigameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "Turn off glimmering after visit", &CMinigameSwitcher::m_BoolFields,
                                   kNoGlimmerAfterVisitBit));
    return true;
}

void CMinigameSwitcher::OnCreate(bool loading)
{
    CHierarchySwitcher::OnCreate(loading);
    if (!loading)
        SetCursorName(kSwitcherCloseUpCursor);
}

// Unlike OnCreate, this can replace a loaded cursor, but only while the fixed flag is unset.
// Setting the flag along with the cursor is what limits the replacement to one time, provided the
// flag is saved with the object.
void CMinigameSwitcher::OnLoad()
{
    CHierarchySwitcher::OnLoad();
    // Data saved before the flag existed gets the cursor once; the flag keeps an author's later choice.
    if (!IsFixedSwitcher())
    {
        SetCursorName(kSwitcherCloseUpCursor);
        m_BoolFields |= kFixedSwitcherBit;
    }
}

void CMinigameSwitcher::DoSwitchTarget()
{
    CHierarchySwitcher::DoSwitchTarget();
    if ((m_BoolFields & kNoGlimmerAfterVisitBit) != 0)
        EnableGlimmering(false);
}

// ---- The switchers without members ---------------------------------------------------------------------

bool CExitGameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // Nothing to register: this switcher differs by a marker set in its constructor and by fixed
    // answers, none of them editable.
    return true;
}

bool CForceNewGameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- CExtrasSwitcher -----------------------------------------------------------------------------------

bool CExtrasSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // This field is the whole answer of IsAvailable, so a switcher left at the default reports
    // false there.
    type->AddField(CreateField("Logic", "Show InGameMenu On Back", &CExtrasSwitcher::m_ShowInGameMenuOnBack));
    return true;
}

// ---- CSkipIntroSwitcher --------------------------------------------------------------------------------

bool CSkipIntroSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Logic", "Base Target", &CSkipIntroSwitcher::m_BaseTarget)) |
        FieldDescription("Intro Hierarchy");
    type->AddField(CreateField("Logic", "Skip Target", &CSkipIntroSwitcher::m_SkipTarget)) |
        FieldDescription("Main menu Hierarchy");
    return true;
}

void CSkipIntroSwitcher::SetBaseTarget(const std::shared_ptr<CProject_Hierarchy>& target)
{
    m_BaseTarget = reference_ptr<CProject_Hierarchy>(target);
}

void CSkipIntroSwitcher::SetSkipTarget(const std::shared_ptr<CProject_Hierarchy>& target)
{
    m_SkipTarget = reference_ptr<CProject_Hierarchy>(target);
}

// The choice is made anew at each switch and replaces whatever target was set before, so the two
// references are the ones to change. Without a profile manager the game counts as not played and
// the base target is used.
void CSkipIntroSwitcher::SwitchToTarget()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    const bool played = profiles && profiles->IsGamePlayed();
    // Has to come before the base call, which performs the switch with the target set here. A
    // reference that doesn't resolve passes null on to SetTarget.
    SetTarget(played ? m_SkipTarget.lock() : m_BaseTarget.lock());
    CHierarchySwitcher::SwitchToTarget();
}
} // namespace Tovra
