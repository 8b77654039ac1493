/*
 * Drives the launch and shuffle buttons from the state of the active inventory's scene. The launch
 * button looks the scene up afresh whenever it needs it, sets its own visibility each frame, and a
 * left click shows or hides the replacement game and fires the matching event. The shuffle button
 * instead holds on to the scene and its minigame between frames, and drops both when a location is
 * entered or left. A left click on it starts the transformation of the location's single board.
 */
#include "core/Source/Minigames/MatchMany/CMMLaunchButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMLaunchButton, 0)
TV_RTTI_IMPLEMENT(CMMShuffleButton, 0)

namespace
{
constexpr const char* kActivated = "OnMinigameActivated";
constexpr const char* kDeactivated = "OnMinigameDeactivated";
// The editor's mark of an event the inventory took over; nothing reads it.
constexpr uint32_t kFieldMovedEvent = 0x2000000;

// The running scene of the active inventory, empty when none runs.
std::shared_ptr<CHOInstance> LaunchButtonScene()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    return inventory ? inventory->GetHoInstance() : nullptr;
}
} // namespace

bool CMMLaunchButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* name : {kActivated, kDeactivated})
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom | kFieldMovedEvent)) |
            FieldDropDownFactory(&ActionClassDropDown) | FieldDescription("Event moved to HoInventory");
    return true;
}

void CMMLaunchButton::Update(float frameTime)
{
    CButton::Update(frameTime);
    // In a data-only hierarchy the button's visibility is left as it was loaded.
    if (m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly())
        return;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
    {
        if (IsVisible())
            SetVisible(false);
        return;
    }
    std::shared_ptr<CHOInstance> scene = inventory->GetHoInstance();
    // An inventory without a scene leaves the button as it is, whereas a missing inventory hides
    // it above.
    if (!scene)
        return;
    std::shared_ptr<CBaseMinigame> game = scene->GetHoMinigame();
    const bool shown = scene->HasReplacementMinigame() || (game && game->IsRunning());
    // Set only on a change, so SetVisible is not called every frame.
    if (shown != IsVisible())
        SetVisible(shown);
}

void CMMLaunchButton::EnterLocation()
{
    CButton::EnterLocation();
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = LaunchButtonScene();
    if (!inventory || !scene || !scene->HasReplacementMinigame() || scene->IsReplacementMinigameVisible())
        return;
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    // A scene that belongs to another hierarchy than the active one must not open its game here.
    if (project && project->GetActiveHierarchy() != std::static_pointer_cast<IHierarchy>(scene->GetHierarchy()))
        return;
    std::shared_ptr<CBaseMinigame> minigame = scene->GetHoMinigame();
    std::shared_ptr<IProperty> paused = minigame ? minigame->GetPropertyByName("Was Paused On Leave") : nullptr;
    // The minigame's pause mark is read by property name and as text; without a minigame or such a
    // property there is nothing to resume.
    if (!paused || paused->GetValueText() != "1")
        return;
    // The mark is cleared before the game is shown, so one pause brings the game back only once.
    paused->SetValueFromText("0");
    inventory->ShowHoReplacementGame();
    FireActions(kActivated);
}

void CMMLaunchButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (kind != CLICK_LEFT || !inventory || !LaunchButtonScene() || !CHOInventory::IsHoReplacementGameAvailable())
        return;
    // The click is a toggle: a game on show is hidden and the method ends, otherwise the game is
    // shown. Exactly one of the two events fires.
    if (CHOInventory::IsHoReplacementGameActive())
    {
        inventory->HideHoReplacementGame();
        FireActions(kDeactivated);
        return;
    }
    inventory->ShowHoReplacementGame();
    FireActions(kActivated);
}

// ---- The shuffle button --------------------------------------------------------------------------------

bool CMMShuffleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CMMShuffleButton::CMMShuffleButton() = default;
CMMShuffleButton::~CMMShuffleButton() = default;

void CMMShuffleButton::ForgetScene()
{
    // These are owning pointers, so until they are reset the button keeps the scene and its
    // minigame alive.
    m_Instance.reset();
    m_Game.reset();
}

void CMMShuffleButton::EnterLocation()
{
    CButton::EnterLocation();
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    m_InHOGame = project && project->IsInHOGame();
    ForgetScene();
    m_Instance = LaunchButtonScene();
}

void CMMShuffleButton::LeaveLocation()
{
    CButton::LeaveLocation();
    m_InHOGame = false;
    ForgetScene();
    if (IsVisible())
        SetVisible(false);
}

void CMMShuffleButton::Update(float frameTime)
{
    CButton::Update(frameTime);
    // The scene may start after the location was entered, so the search is repeated each frame
    // until one is found.
    if (!m_Instance)
        m_Instance = LaunchButtonScene();
    // Outside a hidden-object game the button keeps its visibility until the scene's replacement
    // game has been shown.
    if (!m_InHOGame && !(m_Instance && m_Instance->GetReplacementShownFlag()))
        return;
    if (m_Instance && !m_Game)
        m_Game = m_Instance->GetHoMinigame();
    if (!m_Game)
        return;
    const bool busy = m_Game->IsBusy();
    // Equal values are the two wrong cases: busy and visible is hidden, idle and hidden is shown.
    // In the other two nothing needs to change.
    if (busy == IsVisible())
        SetVisible(!busy);
}

void CMMShuffleButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (kind != CLICK_LEFT || !hierarchy)
        return;
    // Which board to shuffle is only clear with one in the location.
    std::shared_ptr<CHierarchyObjectCollection> boards =
        hierarchy->FindObjectsOfType(CMatchManyMinigame::GetStaticTypeInfo());
    // With no board or with two or more, the click does nothing beyond the ordinary button events.
    if (!boards || boards->GetCount() != 1)
        return;
    if (std::shared_ptr<CMatchManyMinigame> board = DynamicCast<CMatchManyMinigame>(boards->GetAt(0)))
        board->PerformTransformation();
}
} // namespace Tovra
