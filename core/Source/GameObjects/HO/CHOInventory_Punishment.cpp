// The input side of the HO inventory: the taps it hears as an input listener, the wrong-click counter and its
// punishment, the tap indicators, the sonar hint's label events and the developer shortcuts.
#include "core/Source/GameObjects/HO/CHOInventory.h"

#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The cursor layer and picture of the punishment, and the input filter group that blocks the scene.
constexpr int32_t kPunishCursorLayer = 2;
constexpr int32_t kPunishCursorType = 22;
// Punish files all its filter entries under this group and ResetPunishment clears exactly this
// group, so both must keep using the same number.
constexpr int32_t kPunishFilterGroup = 2;
// The developer keys: F1 or Space completes the scene, Enter finds one item.
constexpr int32_t kCompleteKey = 82;
constexpr int32_t kCompleteKeyAlternative = 18;
constexpr int32_t kFindItemKey = 19;

// The current profile's difficulty, or -1 without a profile.
int32_t CurrentDifficulty()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    return profile ? profile->GetDifficulty() : -1;
}

// Difficulties 2 and 3 share the expert limits; 1 gets the advanced ones. UpdatePunishment leaves
// before asking for 0 and -1, but IsPunishing measures those against the advanced limits too.
bool IsExpert(int32_t difficulty)
{
    return difficulty == 2 || difficulty == 3;
}

// Any link of this chain may be absent, for example the hierarchy input, and the result is then
// null; both callers test it before use.
IActiveWidgetsFilter* ActiveWidgetsFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}

std::shared_ptr<CProject> ProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

// While it recharges the HUD's hint button takes no input, so a click on it reaches the scene under it: a
// click on a HUD button is not a look at the picture, and must not count as a miss.
bool IsOnHintButton(const vec2& position)
{
    // Works from the position rather than the tapped widget, because the widget reported for such
    // a click is the one lying under the button.
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    const std::shared_ptr<CWidget> button = hints ? hints->GetHintButton() : nullptr;
    return button && button->IsVisible() && button->IsPointInside(position.x, position.y);
}
} // namespace

// ---- Taps ----------------------------------------------------------------------------------------------

void CHOInventory::OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t /*key*/)
{
    // Nothing is judged here: the tap is only stored, and EvaluateTap reads it later. A second
    // report before then replaces the first. The target is held weakly, so a widget destroyed in
    // between counts as no target.
    m_PendingTapTarget = widget;
    m_PendingTapPosition = position;
    m_TapReported = true;
    m_TapAnywhere = false;
}

// Differs from a mouse press only in m_TapAnywhere: both can count as a miss, but only a tap can
// bring up a tap indicator.
void CHOInventory::OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    m_PendingTapTarget = widget;
    m_PendingTapPosition = position;
    m_TapReported = true;
    m_TapAnywhere = true;
}

bool CHOInventory::IsTapInScene(const std::shared_ptr<CWidget>& widget) const
{
    std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
    std::shared_ptr<CHierarchyObject> root = instance ? instance->GetHoSceneRoot() : nullptr;
    if (!widget || !root)
        return false;
    // The root itself counts as scene, so a tap on the bare background can be a miss.
    if (widget == root || widget->IsDescendantOf(root.get()))
        return true;
    // Zoom contents need not lie under the scene root, so they are matched by hierarchy. The
    // lookup may find nothing when the widget is itself the zoom content, which is why the widget
    // then stands in for it.
    std::shared_ptr<CHierarchyObject> zoom = widget->GetEnclosingZoomContent();
    if (!zoom && DynamicCast<CZoomContent>(widget))
        zoom = widget;
    return zoom && zoom->GetHierarchyPtr() == instance->GetHierarchyPtr();
}

void CHOInventory::EvaluateTap(float frameTime)
{
    bool missed = false;
    if (m_TapReported)
    {
        std::shared_ptr<CWidget> target = m_PendingTapTarget.lock();
        if (IsTapInScene(target))
        {
            const bool isItem = DynamicCast<CHOItemBase>(target) != nullptr;
            const bool isActiveElement = DynamicCast<CActiveElement>(target) != nullptr;
            // During a punishment even a tap on an item or active element is a miss, and through
            // UpdatePunishment it starts the punishment time anew. Otherwise only a tap on
            // something that is neither counts, and the hint button is exempt in both cases.
            missed = (IsPunishing() || !(isItem || isActiveElement)) && !IsOnHintButton(m_PendingTapPosition);
            std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
            std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
            if (missed)
                ReportAchievementEvent(self, 8, 1280, 2, instance, -1.0f);
            else if (isActiveElement)
                ReportAchievementEvent(self, 8, 2, instance, -1.0f);
        }
    }
    // Runs on frames without a tap too, since it also counts the timers down. It must come before
    // the indicator choice below, which asks for the punishment state this tap may just have
    // caused.
    UpdatePunishment(frameTime, missed);
    std::shared_ptr<CProject> project = ProjectOf(*this);
    if (!IsActive() || !project || !m_TapAnywhere)
        return;
    std::shared_ptr<CProject_TapSettings> settings = project->GetTapSettings();
    const bool inHoGame = DynamicCast<CProject_HOGame>(project->GetCurrentNode()) != nullptr;
    if (!settings || !inHoGame)
        return;
    // The miss that sets off the punishment already finds IsPunishing true, so it shows no miss
    // indicator and falls through to the ordinary one, if that is enabled.
    if (missed && !IsPunishing() && settings->m_MissTapInHO)
        project->ShowTapIndicator("OnHOMissTap", m_PendingTapPosition);
    else if (settings->m_TapInGame)
        project->ShowTapIndicator("OnTap", m_PendingTapPosition);
}

// ---- Wrong clicks and the punishment -------------------------------------------------------------------

void CHOInventory::UpdatePunishment(float frameTime, bool missed)
{
    // Each plain return from here to the difficulty check freezes the state: the count and both
    // timers stay as they are, and a miss in that frame is not counted.
    if (!IsActive())
        return;
    std::shared_ptr<CProject> project = ProjectOf(*this);
    if (project && project->IsInGameMenuShown())
        return;
    if (std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent())
    {
        if (DynamicCast<CPopUpContent>(open) && open->IsShown())
            return;
    }
    const int32_t difficulty = CurrentDifficulty();
    if (difficulty < 0)
        return;
    // Difficulty 0 has no punishment; resetting rather than returning also ends one that began
    // under a higher difficulty.
    if (difficulty == 0)
    {
        ResetPunishment();
        return;
    }
    std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
    if (std::shared_ptr<CBaseMinigame> minigame = instance ? instance->GetHoMinigame() : nullptr)
    {
        // While the replacement minigame runs there is no item search to punish, so the count is
        // dropped. A suspended minigame leaves the counting on.
        if (!minigame->IsSuspended())
        {
            m_PunishmentTimer = -1.0f;
            ResetPunishment();
            return;
        }
    }
    const bool expert = IsExpert(difficulty);
    const int32_t threshold = expert ? m_ExpertClickCount : m_AdvancedClickCount;
    const float interval = expert ? m_ExpertClickTime : m_AdvancedClickTime;
    if (missed)
    {
        // Each miss restarts the interval, so only the gap between neighbouring misses matters.
        // With a limit of 10 and an interval of 2 seconds, ten misses 1.5 seconds apart punish on
        // the tenth; a pause of 3 seconds after the ninth clears the count, and the next miss is
        // the first again.
        ++m_WrongClickCount;
        m_ClickIntervalTimer = interval;
    }
    float* running = &m_ClickIntervalTimer;
    if (m_WrongClickCount >= threshold)
    {
        // The count stays at or above the limit throughout the punishment, so this branch is
        // entered every frame; only a new miss refills the time and calls Punish again.
        if (missed)
        {
            m_PunishmentTimer = m_PunishmentTime;
            Punish();
        }
        running = &m_PunishmentTimer;
    }
    *running -= frameTime;
    // Also reached on idle frames, where the interval timer starts at zero and drops below it;
    // ResetPunishment then merely puts the zeros back.
    if (!(*running > 0.0f))
        ResetPunishment();
}

// Either condition is enough. Inside Punish the count has already reached the limit, and it keeps
// the state on until ResetPunishment zeroes it.
bool CHOInventory::IsPunishing() const
{
    const int32_t threshold = IsExpert(CurrentDifficulty()) ? m_ExpertClickCount : m_AdvancedClickCount;
    return m_WrongClickCount >= threshold || m_PunishmentTimer > 0.0f;
}

// Called once for every miss at or past the limit, so its steps can repeat within one punishment.
void CHOInventory::Punish()
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kPunishCursorLayer, kPunishCursorType);
    FireActions("OnHoPunish");
    if (std::shared_ptr<CInventory> bar = CInventory::GetInstance())
        bar->DropSelectedItem(false, false);
    if (IActiveWidgetsFilter* filter = ActiveWidgetsFilter())
    {
        filter->AddBlockedClass("CGameObject", kPunishFilterGroup);
        filter->AddBlockedClass("CHOItemBase", kPunishFilterGroup);
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        // Buttons are blocked only when the menu button can be exempted. Without a HUD or menu
        // button these two classes are not added, so the filter never shuts the player out of the
        // menu.
        if (std::shared_ptr<CWidget> kept = hud ? hud->GetMenuButton() : nullptr)
        {
            filter->AddBlockedClass("CButton", kPunishFilterGroup);
            filter->AddBlockedClass("CImageButton", kPunishFilterGroup);
            filter->AddAllowedObject(*kept, kPunishFilterGroup);
        }
    }
    std::shared_ptr<CParticleEffect2D> source = m_PunishmentFX.lock();
    if (source && source->GetHierarchy())
    {
        // Plays a clone at the tap and leaves the configured effect untouched, so repeated
        // punishments can each show their own at a different place.
        std::shared_ptr<CParticleEffect2D> copy = DynamicCast<CParticleEffect2D>(
            source->GetHierarchy()->CloneObject(source, GetSelfAs<CHierarchyObject>()));
        if (copy)
        {
            copy->SetPositionAbsolute(m_PendingTapPosition);
            copy->Play();
            copy->SetAutoDelete(true);
        }
        TV_LOG_INFO(1, "%s", "Player is punished!");
    }
}

void CHOInventory::ResetPunishment()
{
    // Must be tested before the counters are zeroed, because IsPunishing reads them. A count that
    // ran out below the limit therefore ends without touching the filter or firing the end event.
    if (IsPunishing())
    {
        if (IActiveWidgetsFilter* filter = ActiveWidgetsFilter())
            filter->ClearFilter(kPunishFilterGroup);
        FireActions("OnHoPunishEnd");
    }
    m_WrongClickCount = 0;
    m_ClickIntervalTimer = 0.0f;
    m_PunishmentTimer = 0.0f;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kPunishCursorLayer, std::string());
}

// ---- Developer shortcuts -------------------------------------------------------------------------------

void CHOInventory::UpdateCheatShortcuts()
{
    if (!CProfileManager::IsCheatProfileActive())
        return;
    // Keys typed into an open console must not trigger the shortcuts.
    IInGameConsole* console = IInGameConsole::GetInstance();
    if (console != nullptr && console->IsActive())
        return;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (!input)
        return;
    // Completing the scene wins when both kinds of key are down in the same frame.
    if (input->IsKeyDown(kCompleteKey) || input->IsKeyDown(kCompleteKeyAlternative))
        CheatCompleteScene();
    else if (input->IsKeyDown(kFindItemKey))
        CheatFindRandomItem();
}

void CHOInventory::CheatCompleteScene()
{
    if (!IsActive())
        return;
    // The instance is held weakly and may be gone, hence the second check after IsActive.
    if (std::shared_ptr<CHOInstance> instance = GetHoInstance())
        instance->CheatCompleteScene();
}

void CHOInventory::CheatFindRandomItem()
{
    if (!IsActive())
        return;
    if (std::shared_ptr<CHOInstance> instance = GetHoInstance())
        instance->CheatFindRandomItem();
}

// ---- The sonar hint's label events ---------------------------------------------------------------------

void CHOInventory::OnHoItemLabelMouseEnter(const SEventCallInfo& info)
{
    if (!IsImageHintAvailable() || !m_Effects)
        return;
    m_Effects->ShowImageHintForLabel(DynamicCast<CWidget>(info.m_Sender));
}

void CHOInventory::OnHoItemLabelMouseLeave(const SEventCallInfo& /*info*/)
{
    // Unlike entering, leaving does not ask whether the hint is available, so a hint already
    // showing is still told that the pointer left, even if a minigame has come up since.
    if (m_Effects)
        m_Effects->OnLabelLeft();
}
} // namespace Tovra
