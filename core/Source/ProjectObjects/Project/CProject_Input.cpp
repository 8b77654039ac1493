// The project as a listener of the high-level input: the Enter, Escape and back keys, taps and missed taps
// on the game area, and the touch contexts of the active location's switchers.

#include "core/Source/Console/IInGameConsole.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/IMoreGamesService.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Objects/CScenario.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Turns keys and gestures into actions of the project. HandleKey is a ladder of branches: the
// first open thing that can react to the press takes it and returns, so the order of the branches
// is their priority. Taps and other gestures meet in HandleTap, which counts missed taps in a row
// and shows or hides the touch contexts of the switchers. Both the tap code and the location
// switch work on m_Switchers, a list of weak references in which an entry may have expired and is
// locked before use. Leaving for the main menu is only recorded in m_MainMenuRequest;
// UpdateSwitchRequests acts on it later.
constexpr int32_t kKeyEnter = 19;
constexpr int32_t kKeyEscape = 23;
constexpr int32_t kKeyBack = 132;
// OnGesture hands gesture->type to HandleTap without converting it, so these numbers must stay
// equal to the values of the gesture enumeration.
constexpr int32_t kGestureTap = 0;
constexpr int32_t kGestureDrag = 1;
constexpr int32_t kGesturePinch = 3;
constexpr int32_t kGestureSceneDrag = 23;
// Location kinds of GetCurrentLocationKind.
constexpr int32_t kKindCutScene = 2;
constexpr int32_t kKindMainMenu = 6;

// Returns the first running invoker in the order the root lists them, or null when there is no
// hierarchy, no root or nothing running. HandleKey relies on the null check, since its active
// hierarchy may be null.
std::shared_ptr<CCutsceneInvoker> FindRunningInvoker(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CCutsceneInvoker::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; found && i < found->GetCount(); ++i)
    {
        std::shared_ptr<CCutsceneInvoker> invoker = DynamicCast<CCutsceneInvoker>(found->GetAt(i));
        if (invoker && invoker->IsRunning())
            return invoker;
    }
    return nullptr;
}

// The widgets input manager forgets the gesture in progress, so closing a panel does not end in a click or a
// drop on what lay under it.
void DropCurrentGesture()
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
        manager->CancelGestures();
}

// All three conditions must hold, so HighlightSwitchers does not point the player at a switcher
// that is hidden or would not react.
bool IsInteractive(const CHierarchySwitcher& switcher)
{
    return switcher.IsVisible() && switcher.IsInputEnabled() && switcher.IsEnabled();
}
} // namespace

// ---- Switcher list --------------------------------------------------------------------------------------

void CProject::CollectSwitchers()
{
    // The found switchers are appended and the list is not cleared here. DoSwitchMap clears it
    // first; a second run without that would list each switcher twice.
    std::shared_ptr<CHierarchyRoot> root = m_ActiveHierarchy ? m_ActiveHierarchy->GetRoot() : nullptr;
    if (!root)
        return;
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CHierarchySwitcher::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; found && i < found->GetCount(); ++i)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(found->GetAt(i));
        if (!switcher)
            continue;
        m_Switchers.push_back(switcher);
        // A switcher saved while raised would start a switch the moment its location is entered.
        if (switcher->IsActive())
            switcher->SetActive(false);
    }
}

// Spares the switcher passed in; null spares none, because a living switcher never equals null.
// The result is the length of the list, with expired entries and the spared switcher included, not
// the number of contexts hidden.
size_t CProject::HideOtherTouchContexts(const std::shared_ptr<CHierarchyObject>& object)
{
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && switcher != object)
            switcher->HideTouchContext();
    }
    return m_Switchers.size();
}

bool CProject::IsAnyTouchContextShown() const
{
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && switcher->IsTouchContextShown())
            return true;
    }
    return false;
}

// The forced flag overrides just the tutorial check: a CProject_HOGame node or the lack of a
// current game content still stops the highlight.
void CProject::HighlightSwitchers(bool forced)
{
    if (m_CurrentNode && m_CurrentNode->IsKindOf(CProject_HOGame::GetStaticTypeInfoPtr()))
        return;
    if (!m_CurrentGameContent)
        return;
    if (!forced && CTutorialObject::GetInstance())
        return;
    TV_LOG_INFO(1, "Highlight switchers");
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && IsInteractive(*switcher) && IsKindOfClass(switcher.get(), "CLocationSwitcher"))
            switcher->ShowTouchContextAgain();
    }
}

// ---- Keys -----------------------------------------------------------------------------------------------

void CProject::OnInputKeyDown(int32_t key, int32_t modifiers, bool handled)
{
    // The project reacts before the console hears of the key, and the console gets it whatever
    // HandleKey did, because HandleKey returns no answer.
    HandleKey(key, modifiers, handled);
    if (IInGameConsole* console = IInGameConsole::GetInstance())
        console->OnInputEvent2(key, modifiers);
}

void CProject::OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    // Plain taps enter here alone. If OnGesture let them through as well, one missed tap would
    // raise m_MissTapCount by two.
    HandleTap(kGestureTap, widget, position);
}

void CProject::OnInputCharacter(int32_t character, bool /*handled*/)
{
    if (IInGameConsole* console = IInGameConsole::GetInstance())
        console->OnInputEvent(character);
}

void CProject::OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    OnGesture(target, gesture);
}

void CProject::OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    OnGesture(target, gesture);
}

void CProject::OnGesture(const std::shared_ptr<CWidget>& target, const SGestureEventInfo* gesture)
{
    // A tap reaches the project as a tap (OnInputTap); each other gesture once, when it starts or is
    // recognised.
    if (!gesture || gesture->type == GESTURE_TAP)
        return;
    // The request does not use up the gesture, which goes on to HandleTap like the others.
    if (gesture->type == GESTURE_ONE_TWO_THREE)
        RequestCheatKeyPanel();
    HandleTap(gesture->type, target, gesture->position);
}

void CProject::RequestCheatKeyPanel()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!profiles || !profiles->IsCheatProfileActive())
        return;
    // The keys of the cheats a tester needs without a keyboard: the letters, F1 to F12 and the arrows.
    static const std::vector<int32_t> kKeys = {20, 49, 41, 54, 43, 82, 83, 84, 85, 86, 87,
                                               88, 89, 90, 91, 92, 93, 5,  7,  6,  4};
    SKeyboardRequest request;
    request.kind = 0;
    request.keys = kKeys;
    if (std::shared_ptr<IInput> input = SceneServices().m_Input)
        input->ShowKeyboard(&request);
}

// Enter is used for accepting a dialog and nothing else. Escape and back share the ladder, but
// many branches test for back, so Escape falls past them. The handled flag matters only to the
// quit question at the very end.
void CProject::HandleKey(int32_t key, int32_t /*second*/, bool handled)
{
    if (key != kKeyEnter && key != kKeyEscape && key != kKeyBack)
        return;
    std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    std::shared_ptr<CDialog> top = active ? active->GetTopDialog() : nullptr;
    if (key == kKeyEnter)
    {
        // The first argument of HideDialog tells the two ways of closing apart: false accepts,
        // true in the branch below cancels. A dialog in transition ignores the key, so a repeated
        // press does not start a second hide.
        if (top && !top->IsTransitioning() && top->CanAcceptByKey())
            top->HideDialog(false, kDialogFade);
        return;
    }
    const bool back = key == kKeyBack;
    const std::shared_ptr<CCutsceneInvoker> invoker = FindRunningInvoker(active);
    if (top)
    {
        if (top->CanCancelByKey() && !top->IsTransitioning())
            top->HideDialog(true, kDialogFade);
        // Without a player the new-profile dialog cannot close: the key tries the default name instead.
        if (std::shared_ptr<CCreateNewProfileDialog> create = DynamicCast<CCreateNewProfileDialog>(top))
            create->OnBackKey();
        // An open dialog takes the key even when it refuses to close, so nothing underneath reacts
        // to the same press.
        return;
    }
    const int32_t kind = GetCurrentLocationKind();
    const bool extrasNode = m_CurrentNode && IsKindOfClass(m_CurrentNode.get(), "CProject_Extras");
    if (kind == kKindCutScene && back)
    {
        // In a cutscene location the back key skips the running cutscene; with none running it
        // asks for the main menu if the node allows that. Either way the press ends here, while
        // Escape goes on to the later branches.
        if (invoker)
        {
            const bool loadingScreen =
                m_CurrentNode && IsKindOfClass(m_CurrentNode.get(), "CProject_CutSceneWorkingThread");
            // On a CProject_CutSceneWorkingThread node the skip works only while the custom skip
            // button is visible; before that the press is swallowed.
            if (!loadingScreen || invoker->IsCustomSkipButtonVisible())
                invoker->FastForward();
        }
        else if (m_CurrentNode && m_CurrentNode->CanBackSwitchToMainMenu())
        {
            m_MainMenuRequest = true;
        }
        return;
    }
    // Outside a cutscene location a running cutscene is skipped only when it shows both the skip
    // and the black bars. Otherwise the press falls through to what is open on screen.
    if (back && invoker && invoker->IsShowSkip() && invoker->IsShowBlackbars())
    {
        invoker->FastForward();
        return;
    }
    if (invoker && extrasNode)
    {
        invoker->FastForward();
        return;
    }
    // While a tutorial object exists, back opens the in-game menu before the map, the diary or a
    // zoom is considered.
    if (back && CTutorialObject::GetInstance())
    {
        ShowInGameMenuDialog(false);
        return;
    }
    if (back && m_CurrentGameContent)
    {
        std::shared_ptr<CGameMap> map = CGameMap::FindInHierarchy(active);
        if (map && map->IsMapVisible())
        {
            map->HideMap(false);
            return;
        }
    }
    if (back)
    {
        std::shared_ptr<CDiary> diary = CDiary::GetInstance();
        if (diary && diary->IsShown())
        {
            // A shown diary takes the press even while its opening or closing scenario plays; the
            // close is then left out, so the scenario is not interrupted by a second one.
            std::shared_ptr<CDiaryButton> button = diary->GetDiaryButton();
            if (button && !button->IsOpenCloseScenarioPlaying())
                button->CloseDiary();
            return;
        }
    }
    // A shown replacement game goes back to the scene's item search.
    if (back && CHOInventory::GetActiveInventory() && CHOInventory::IsHoReplacementGameAvailable() &&
        CHOInventory::IsHoReplacementGameActive())
    {
        DropCurrentGesture();
        CHOInventory::GetActiveInventory()->HideHoReplacementGame();
        return;
    }
    // Fetched for both keys, because closeZoom below captures it and Escape can reach that as
    // well.
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (back && inventory)
    {
        std::shared_ptr<CNewObjectPanel> panel = CItem::GetNewObjectPanel();
        if (panel && panel->IsShown())
        {
            panel->Close();
            return;
        }
    }
    const auto closeZoom = [&inventory](const std::shared_ptr<CZoomContent>& content)
    {
        DropCurrentGesture();
        if (inventory)
            inventory->DropSelectedItem(true, false);
        content->Hide();
    };
    // Inside a game only the back key closes a zoom; Escape passes on towards the in-game menu.
    // Outside a game, in the next block, both keys do, provided the content is visible, enabled
    // and takes input.
    if (back && m_CurrentGameContent)
    {
        if (std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContentOfHierarchy(active.get()))
        {
            closeZoom(open);
            return;
        }
    }
    if (!m_CurrentGameContent)
    {
        std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContentOfHierarchy(active.get());
        if (open && open->IsVisible() && open->IsInputEnabled() && open->IsEnabled())
        {
            closeZoom(open);
            return;
        }
    }
    // An extras screen with a child page open goes back to the parent page first, on Escape as on the device's
    // back key: an extras page shown over the main menu would otherwise ask whether to quit the game.
    if ((back || key == kKeyEscape) && active)
    {
        if (std::shared_ptr<CExtrasPageContainer> extras = FindExtrasContainerWithChildPage(*active))
        {
            extras->ShowParentPage();
            return;
        }
    }
    // The node is called twice: its answer to the call with true decides, and only a true answer
    // leads to the call with false and ends the press.
    if (m_CurrentNode && m_CurrentNode->HandleBackButton(true))
    {
        m_CurrentNode->HandleBackButton(false);
        return;
    }
    // Within a game the ladder ends here even when the node has the in-game menu disabled, so the
    // steps below, the quit question among them, are met only outside a game.
    if (m_CurrentGameContent)
    {
        if (m_CurrentNode && m_CurrentNode->IsInGameMenuEnabled())
            ShowInGameMenuDialog(false);
        return;
    }
    if (IFeaturePack* pack = SceneServices().m_FeaturePack.get())
    {
        std::shared_ptr<IMoreGamesService> promotion = pack->GetMoreGamesService();
        if (promotion && promotion->IsViewShown())
        {
            promotion->CloseView();
            return;
        }
    }
    if (m_CurrentNode && m_CurrentNode->CanBackSwitchToMainMenu())
    {
        m_MainMenuRequest = true;
        return;
    }
    // A key that was already handled elsewhere must not raise the quit question. Escape in the
    // main menu (kind 6) with handled false shows it; with handled true nothing happens.
    if (!handled && (kind == kKindMainMenu || (m_CurrentNode && m_CurrentNode->CanBackExitGame())))
    {
        if (std::shared_ptr<CDialog> quit = FindDialog("CQuestionQuitDialog"))
            quit->ShowDialog(active, kDialogFade);
    }
}

// ---- Taps -----------------------------------------------------------------------------------------------

void CProject::HandleTap(int32_t gestureKind, const std::shared_ptr<CHierarchyObject>& object,
                         const vec2& position)
{
    // Touches on direct children of the HUD and on the two hint buttons are ignored altogether:
    // they neither reset the count of missed taps nor hide a touch context. Only the immediate
    // parent is compared, so an object deeper in the HUD is treated like any other.
    if (object)
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        if ((hud && object->GetParentPtr() == hud.get()) ||
            (hints && (object == hints->GetHintButton() || object == hints->GetNavigateButton())))
            return;
    }
    if (!object &&
        (gestureKind == kGestureDrag || gestureKind == kGesturePinch || gestureKind == kGestureSceneDrag))
    {
        HideOtherTouchContexts(nullptr);
        return;
    }
    // Gestures other than a tap leave the miss count alone. On an object they hide the contexts of
    // the others; on empty ground the kinds not caught above change nothing.
    if (gestureKind != kGestureTap)
    {
        if (object)
            HideOtherTouchContexts(object);
        return;
    }
    std::shared_ptr<CProject_TapSettings> settings = GetTapSettings();
    if (!settings)
        return;
    const bool inGame = m_CurrentGameContent != nullptr;
    const bool tapFeedback = inGame ? settings->m_TapInGame : settings->m_TapInMenu;
    const bool missFeedback = inGame ? settings->m_MissTapInGame : settings->m_MissTapInMenu;
    // On a CProject_HOGame node a tap just hides the contexts: it shows no indicator and does not
    // count as a miss.
    if (m_CurrentNode && m_CurrentNode->IsKindOf(CProject_HOGame::GetStaticTypeInfoPtr()))
    {
        HideOtherTouchContexts(object);
        return;
    }
    if (object)
    {
        // A hit resets the count, so it measures misses in a row.
        m_MissTapCount = 0;
        if (tapFeedback)
            ShowTapIndicator("OnTap", position);
    }
    else
    {
        ++m_MissTapCount;
        if (missFeedback)
            ShowTapIndicator("OnMissTap", position);
    }
    // The test is for equality, so the highlight comes once per series. With a setting of 3 the
    // third miss in a row shows the contexts and the fourth hides them again. The early return
    // matters: the hide below would undo the highlight at once.
    if (settings->m_HighlightSwitchersOnMissTap &&
        m_MissTapCount == settings->m_HighlightSwitchersOnMissTapCount)
    {
        HighlightSwitchers(false);
        return;
    }
    HideOtherTouchContexts(object);
}

void CProject::ShowTapIndicator(const std::string& templateName, const vec2& position)
{
    if (m_InGameMenuShown || !m_ActiveHierarchy)
        return;
    std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    std::shared_ptr<CHierarchyRoot> root = active ? active->GetRoot() : nullptr;
    if (!root)
        return;
    std::shared_ptr<CHierarchyObject> scene;
    // Searches from the last child to the first and takes the last CBaseScene2D. The index is
    // unsigned, so the loop counts from the child count down to 1 and reads i - 1; with five
    // children it starts at index 4.
    for (uint32_t i = root->GetChildCount(); i > 0 && !scene; --i)
    {
        std::shared_ptr<CHierarchyObject> child = root->GetChild(i - 1);
        if (child && child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
            scene = child;
    }
    if (!scene)
        return;
    std::shared_ptr<CHierarchyObject> indicator =
        active->CreateFromTemplate("TapIndicator", templateName, scene, GetCurrentContentType());
    if (!indicator || !IsKindOfClass(indicator.get(), "CTapIndicator"))
        return;
    // Placed before OnPlay fires, so the indicator's actions start at the tapped point.
    if (CHierarchyObject2D* object2D = indicator->GetAs2D())
        object2D->SetPositionAbsolute(position);
    indicator->FireActions("OnPlay");
}
} // namespace Tovra
