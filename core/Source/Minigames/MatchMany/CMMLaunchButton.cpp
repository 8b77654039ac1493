#include "core/Source/Minigames/MatchMany/CMMLaunchButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMLaunchButton, 0)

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
    if (m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly())
        return;
    std::shared_ptr<CHOInstance> scene = LaunchButtonScene();
    if (!scene)
    {
        if (IsVisible())
            SetVisible(false);
        return;
    }
    const bool offered = scene->HasReplacementMinigame() && scene->GetHoMinigame() != nullptr;
    if (offered != IsVisible())
        SetVisible(offered);
}

void CMMLaunchButton::EnterLocation()
{
    CButton::EnterLocation();
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = LaunchButtonScene();
    if (!inventory || !scene || !scene->HasReplacementMinigame() || scene->IsReplacementMinigameVisible())
        return;
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (project && project->GetActiveHierarchy() != std::static_pointer_cast<IHierarchy>(scene->GetHierarchy()))
        return;
    std::shared_ptr<CBaseMinigame> minigame = scene->GetHoMinigame();
    std::shared_ptr<IProperty> paused = minigame ? minigame->GetPropertyByName("Was Paused On Leave") : nullptr;
    if (!paused || paused->GetValueText() != "1")
        return;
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
    if (CHOInventory::IsHoReplacementGameActive())
    {
        inventory->HideHoReplacementGame();
        FireActions(kDeactivated);
        return;
    }
    inventory->ShowHoReplacementGame();
    FireActions(kActivated);
}
} // namespace Tovra
