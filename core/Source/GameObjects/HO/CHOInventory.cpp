/*
 * Runs hidden-object scenes: it chooses a scene's items, lays out their labels, takes finds and
 * ends or pauses the scene. StartHoGame makes a scene current and fills the item list. OnItemFound
 * starts the effects of a find, and InventoryEffectsOnItemFoundFinished books the item and, once
 * nothing is left to do, leads to FinishHoGame, for Super Frog scenes through a finale. The
 * methods share a weak reference to the current scene, which finishing and pausing clear. What
 * differs by size or type is left to the mechanics and effects objects, which CreateMechanics must
 * build first and Destroy releases.
 */
#include "core/Source/GameObjects/HO/CHOInventory.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"
#include "core/Source/GameObjects/HO/CHOMechanics.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOInventory, 0)

namespace
{
// These names serve twice: RegisterMembers registers fields under them, and OnLoad,
// OnPropertyChange and FindLegacyField compare or look up the same strings. Sharing the constants
// keeps both sides equal.
constexpr const char* kInventoryOpenBehaviorField = "Open Behavior";
constexpr const char* kInventoryMinLineSpacingField = "Min line spacing";
constexpr const char* kInventoryMaxLineSpacingField = "Max line spacing";
constexpr const char* kInventoryItemNameSpacingField = "Item name spacing";
constexpr const char* kInventoryAdvancedGroup = "Advanced mode";
constexpr const char* kInventoryExpertGroup = "Expert mode";
constexpr const char* kInventoryFlightGroup = "Complete Super Frog Item Flight";
// Both the advanced and the expert group hold a field of this name and one of the click time name,
// so the name alone does not identify a field; a lookup has to give the group too.
constexpr const char* kInventoryClickCountField = "Click count to punish";
constexpr const char* kInventoryClickTimeField = "Click time to punish";
constexpr const char* kInventoryPunishDescription =
    "Exceeding the number of successive clicks or taps will temporarily disable input (i.e. punish the player) "
    "and show a visual.";
constexpr const char* kInventoryPunishTimeDescription = "The interval between punishable clicks or taps.";
// The achievement kinds of the inventory's events: the scene, and the item.
constexpr int32_t kInventorySceneCategory = 5;
constexpr int32_t kInventoryItemCategory = 2;
// The characters of the found counts on the labels.
constexpr const char* kInventoryCountCharacters = "0123456789/- ";
// Elements of a Super Frog finale closer to the final image than this fly straight.
constexpr float kFrogStraightFlightDistance = 0.1f;

// Every HO inventory ever created, in creation order; main thread only.
std::vector<std::weak_ptr<CHOInventory>>& HOInventoryList()
{
    // Built at the first call, so it does not depend on the initialisation order of other statics.
    // The entries are weak: the list keeps no inventory alive, and a reader has to lock each entry
    // and test the result.
    static std::vector<std::weak_ptr<CHOInventory>> inventories;
    return inventories;
}

// Null when the object has no project or the project is of another class, so callers test the
// result before use.
std::shared_ptr<CProject> InventoryProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

// Adds a field in the "Events" group with no member bound to it, flagged as custom. Its choices
// come from the action class drop-down.
void AddInventoryEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

CHOInventory::CHOInventory() = default;
CHOInventory::~CHOInventory() = default;

// The strings given here are keys as well as captions. Fields, triggers, action lists and
// functions are found again by these exact names, so a renamed field needs a mapping in
// FindLegacyField if data under its former name must still be read.
bool CHOInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Mini Inventory", &CHOInventory::m_MiniInventory));
    type->AddField(CreateField("", "Frog Inventory", &CHOInventory::m_FrogInventory));
    type->AddField(CreateField("", "Particles generated on hitmap", &CHOInventory::m_ParticlesGeneratedOnHitmap));
    type->AddField(CreateField("", "Item found scenario", &CHOInventory::m_ItemFoundScenario)) |
        FieldDescription("Scenario to be played after a HO item is found. The first track should animate the "
                         "Position property of a HO item placeholder. In the placeholder object, the 'Editor only' "
                         "flag must be set.");
    type->AddField(CreateField("", "Inv Item found scenario", &CHOInventory::m_InvItemFoundScenario)) |
        FieldDescription("Scenario to be played on the HOInventory after a HO item is found. The first track should "
                         "animate the Position property.");
    type->AddField(CreateField("", "Frog element completed scenario", &CHOInventory::m_FrogElementCompletedScenario)) |
        FieldDescription("Scenario to be played on a FROG element after completion. The first track should animate "
                         "the Position property.");
    type->AddField(
        CreateField("", "Frog item fly scenario on frog completed", &CHOInventory::m_FrogItemFlyScenario)) |
        FieldDescription("Flight scenario of FROG items to the FROG element after completion. The first track should "
                         "animate the Position property.");
    type->AddField(
        CreateField("", "Complete Super Frog Item Scenario", &CHOInventory::m_CompleteSuperFrogItemScenario)) |
        FieldDescription("Scenario used to animate complete Items. If Flight is used then scenario should not contain "
                         "track for Position property");
    type->AddField(CreateField(kInventoryFlightGroup, "Use Flight", &CHOInventory::m_UseFlight)) |
        FieldDescription("If set then scenario should not contain track for Position property");
    type->AddField(CreateField(kInventoryFlightGroup, "Flight Duration", &CHOInventory::m_FlightDuration));
    type->AddField(CreateField(kInventoryFlightGroup, "Flight Amplitude", &CHOInventory::m_FlightAmplitude));
    type->AddField(CreateField(kInventoryFlightGroup, "Num Oscilations", &CHOInventory::m_NumOscillations));
    type->AddField(CreateField(kInventoryFlightGroup, "Particle Effect", &CHOInventory::m_FlightParticleEffect)) |
        FieldDescription("Additional Particle effect used during flight");
    type->AddField(CreateField("", "Max label columns count", &CHOInventory::m_MaxLabelColumnsCount)) |
        FieldDescription("Maximum number of columns in the HO inventory.");
    type->AddField(CreateField("", "Center horizontal labels", &CHOInventory::m_CenterHorizontalLabels)) |
        FieldDescription("Labels in inventory will be centered.");
    type->AddField(CreateField("", kInventoryItemNameSpacingField, &CHOInventory::m_ItemNameSpacing)) |
        FieldDescription("Minimum margin between columns in the HO inventory.");
    type->AddField(CreateField("", kInventoryMinLineSpacingField, &CHOInventory::m_MinLineSpacing)) |
        FieldDescription("Minimum line spacing between labels in the HO inventory.");
    type->AddField(CreateField("", kInventoryMaxLineSpacingField, &CHOInventory::m_MaxLineSpacing)) |
        FieldDescription("Maximum line spacing between labels in the HO inventory.");
    type->AddField(CreateField("", "Speed of Ho Item", &CHOInventory::m_SpeedOfHoItem)) |
        FieldDescription("Animation speed of flying HO item.");
    type->AddField(CreateField("", "Font", &CHOInventory::m_Font)) |
        FieldDescription("Font used to display labels in HO inventory.");
    type->AddField(CreateField("", "Not found items color", &CHOInventory::m_NotFoundItemsColor)) |
        FieldDescription("The color used to display names of items which have not been found yet.");
    type->AddField(CreateField("", "Change found item label color", &CHOInventory::m_ChangeFoundItemLabelColor)) |
        FieldDescription("Select this flag to change font color after an item is found.");
    type->AddField(CreateField("", "Found items color", &CHOInventory::m_FoundItemsColor)) |
        FieldDescription("The color used to display names of items which have already been found.");
    type->AddField(CreateField("", "Flying item particle", &CHOInventory::m_FlyingItemParticle)) |
        FieldDescription("The Particle FX to follow the item after an item is found.");
    type->AddField(CreateField("", "Inv Item found FX", &CHOInventory::m_InvItemFoundFX)) |
        FieldDescription("The Particle FX to be played in the inventory after an item is found.");
    type->AddField(CreateField("", "Labels area", &CHOInventory::m_LabelsArea)) |
        FieldDescription("Select a container for the HO item name labels.");
    type->AddField(CreateField("", "Item Deactivated label scenario", &CHOInventory::m_ItemDeactivatedLabelScenario)) |
        FieldDescription("Scenario playen on the label after an item is found.");
    type->AddField(CreateField("", "Image Hint Panel", &CHOInventory::m_ImageHintPanel)) |
        FieldDescription("A Panel object used as a container for the Image hint - Sonar. The sonar shows a "
                         "silhouette of an item.");
    type->AddField(CreateField("", "Image Hint Show Time", &CHOInventory::m_ImageHintShowTime)) |
        FieldDescription("Timeout for the Sonar hint.");
    type->AddField(CreateField("", "Image Hint Panel Size", &CHOInventory::m_ImageHintPanelSize)) |
        FieldDescription("The size of the Sonar Panel.");
    type->AddField(CreateField("", "Image Hint Panel Color", &CHOInventory::m_ImageHintPanelColor)) |
        FieldDescription("the color of the Sonar Panel.");
    type->AddField(CreateField("", "Image Hint Label Background", &CHOInventory::m_ImageHintLabelBackground)) |
        FieldDescription("The background displayed under the label of the item which is having its Image hint "
                         "displayed.");
    // The same two field names are registered once for each mode and differ in the group and in
    // the member behind them. The descriptions are shared so that both modes read alike.
    type->AddField(CreateField(kInventoryAdvancedGroup, kInventoryClickCountField, &CHOInventory::m_AdvancedClickCount)) |
        FieldDescription(kInventoryPunishDescription);
    type->AddField(CreateField(kInventoryAdvancedGroup, kInventoryClickTimeField, &CHOInventory::m_AdvancedClickTime)) |
        FieldDescription(kInventoryPunishTimeDescription);
    type->AddField(CreateField(kInventoryExpertGroup, kInventoryClickCountField, &CHOInventory::m_ExpertClickCount)) |
        FieldDescription(kInventoryPunishDescription);
    type->AddField(CreateField(kInventoryExpertGroup, kInventoryClickTimeField, &CHOInventory::m_ExpertClickTime)) |
        FieldDescription(kInventoryPunishTimeDescription);
    type->AddField(CreateField("", "Punishment FX", &CHOInventory::m_PunishmentFX)) |
        FieldDescription("The Particle FX used to visualize a punishment having effect.");
    type->AddField(CreateField("", "Punishment Time", &CHOInventory::m_PunishmentTime)) |
        FieldDescription("The duration of the punishment FX.");
    type->AddField(CreateField("", "Item fly to inventory", &CHOInventory::m_ItemFlyToInventory)) |
        FieldDescription("When selected, the HO item will move to the HO inventory.");
    type->AddField(
        CreateField("", "Item to inventory flight scenario", &CHOInventory::m_ItemToInventoryFlightScenario)) |
        FieldDescription("Flight scenario of the found HO item to the HO inventory. The first track should animate "
                         "the Position property.");
    type->AddField(CreateField("", "Super Frog Backgrounds", &CHOInventory::m_SuperFrogBackgrounds));
    type->AddField(CreateField("", "Use Curved HoItem Flight", &CHOInventory::m_UseCurvedHoItemFlight));
    type->AddField(CreateField("", "Snap To Object Left", &CHOInventory::m_SnapToObjectLeft));
    type->AddField(CreateField("", "Snap To Object Right", &CHOInventory::m_SnapToObjectRight));
    // No member stands behind this field. OnLoad collects the objects listed in it and keeps the
    // active ones in m_OpenBehaviours.
    type->AddField(SetFieldFlags(CreateField("", kInventoryOpenBehaviorField), kFieldCustom));
    type->AddField(CreateField("", "ShowVisualsOnHoItemFound", &CHOInventory::m_ShowVisualsOnHoItemFound));
    // FireActions is called with these names as plain strings, for example "OnHoEnter" in
    // StartHoGame and "OnHoLeave" in PauseHoGame. A name changed here has to change at its call as
    // well.
    for (const char* list : {"OnHoItemFound", "OnHoPunish", "OnHoPunishEnd", "OnHoEnter", "OnHoLeave", "OnHoFinished",
                             "OnLastItemFlightEnd", "OnReplacementGameShown", "OnReplacementGameHidden"})
        AddInventoryEventList(type, list);
    type->AddField(CreateField("", "Use old logic", &CHOInventory::m_UseOldLogic)) |
        FieldDescription("If set to true, instance items will be selected using old logic");
    // The three triggers mark the end, the start and the pausing of a scene; FinishHoGame,
    // StartHoGame and PauseHoGame fire them by name.
    for (const char* trigger : {"On HO Game Finished", "On HO Game Start", "On HO Game Paused"})
        type->AddTrigger(CreateTrigger<>(trigger));
    // Functions registered here can be reached by name. PlaySuperFrogFinale passes
    // "SuperFrogGameFinished" as the callback of its last effect, and ConnectLabelEvents connects
    // the two mouse functions to label triggers.
    type->AddFunction(
        CreateFunction("InventoryEffectsOnItemFoundFinished", &CHOInventory::InventoryEffectsOnItemFoundFinished));
    type->AddFunction(CreateFunction("SuperFrogGameFinished", &CHOInventory::SuperFrogGameFinished));
    type->AddFunction(CreateFunction("OnHoItemLabelMouseEnter", &CHOInventory::OnHoItemLabelMouseEnter));
    type->AddFunction(CreateFunction("OnHoItemLabelMouseLeave", &CHOInventory::OnHoItemLabelMouseLeave));
    return true;
}

// ---- Lookups -------------------------------------------------------------------------------------------

std::shared_ptr<CHOInventory> CHOInventory::GetActiveInventory()
{
    // The first active inventory in creation order wins. The result is null when none is active,
    // which is also the case while no inventory has its mechanics yet.
    for (const std::weak_ptr<CHOInventory>& entry : HOInventoryList())
    {
        std::shared_ptr<CHOInventory> inventory = entry.lock();
        if (inventory && inventory->IsActive())
            return inventory;
    }
    return nullptr;
}

// Finds an inventory of exactly the given size and type. One in the caller's own hierarchy is
// preferred, even over one created earlier. If A lives in hierarchy 1 and B in hierarchy 2, both
// of the wanted kind, asking for 2 gives B, while asking for 3 falls back to A. With a null own
// the first match is taken at once.
std::shared_ptr<CHOInventory> CHOInventory::FindInventory(bool mini, bool frog, const CHierarchy* own)
{
    std::shared_ptr<CHOInventory> first;
    for (const std::weak_ptr<CHOInventory>& entry : HOInventoryList())
    {
        std::shared_ptr<CHOInventory> inventory = entry.lock();
        if (!inventory || inventory->m_MiniInventory != mini || inventory->m_FrogInventory != frog)
            continue;
        if (own == nullptr || inventory->GetHierarchyPtr() == own)
            return inventory;
        // Remembered as the fallback while the search goes on for a match in the wanted hierarchy.
        if (!first)
            first = inventory;
    }
    return first;
}

// Counts entries, not living inventories: an entry whose inventory is gone still counts until the
// next OnCreate drops it.
size_t CHOInventory::GetRegisteredCount()
{
    return HOInventoryList().size();
}

// The size mechanics decide. Before CreateMechanics and after Destroy there are none, and the
// inventory counts as inactive.
bool CHOInventory::IsActive() const
{
    return m_SizeMechanics && m_SizeMechanics->IsActive();
}

// ---- Creation and loading ------------------------------------------------------------------------------

void CHOInventory::CreateMechanics()
{
    // The two flags are independent, which gives four combinations: a mini frog inventory, for
    // instance, gets CHOMiniMechanics with CHOFrogMechanics and CHOFrogEffects. The flags are read
    // only here, so changing one later does not swap the objects already built. Calling the method
    // again replaces them.
    std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
    if (m_MiniInventory)
        m_SizeMechanics = std::make_shared<CHOMiniMechanics>(self);
    else
        m_SizeMechanics = std::make_shared<CHOFullscreenMechanics>(self);
    if (m_FrogInventory)
    {
        m_TypeMechanics = std::make_shared<CHOFrogMechanics>(self);
        m_Effects = std::make_shared<CHOFrogEffects>(self);
    }
    else
    {
        m_TypeMechanics = std::make_shared<CHOStandardMechanics>(self);
        m_Effects = std::make_shared<CHOStdEffects>(self);
    }
}

void CHOInventory::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
    // Created for new and loaded inventories alike, since it does not depend on the size or type
    // flags. StartHoGame uses it without a null test.
    m_ItemFindLogic = std::make_shared<CHOItemFindLogic>(self);
    // The list is walked several times a frame and grows at every load: entries of inventories that are gone
    // are dropped as a new one comes.
    std::vector<std::weak_ptr<CHOInventory>>& inventories = HOInventoryList();
    std::erase_if(inventories, [](const std::weak_ptr<CHOInventory>& entry) { return entry.expired(); });
    inventories.push_back(self);
    // The sounds of the mechanics are registered only when the inventory is created in the editor.
    if (IsInEditor())
    {
        for (const char* sound : {kEnterSound, kFindingSound, kErasingSound, kFinishingSound})
            RegisterMechanicsSound(sound);
    }
    // The choice of mechanics depends on the size and type flags, which are registered fields. A
    // loaded inventory therefore gets its mechanics in OnLoad, after the base class has done its
    // part of the loading.
    if (!loading)
        CreateMechanics();
}

void CHOInventory::OnLoad()
{
    CLogicObject::OnLoad();
    CreateMechanics();
    // Emptied first, so that another load does not list the same behaviours twice.
    m_OpenBehaviours.clear();
    float longest = 0.0f;
    if (std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kInventoryOpenBehaviorField))
    {
        std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
        // The collection may be null, which the loop condition treats as an empty list.
        for (uint32_t i = 0; entries && i < entries->GetCount(); ++i)
        {
            std::shared_ptr<CInvOpenBehavior> behaviour = DynamicCast<CInvOpenBehavior>(entries->GetAt(i));
            // Activity is tested once, at load. A behaviour that is inactive now stays out of the
            // animation until the next load.
            if (!behaviour || !behaviour->IsActive())
                continue;
            longest = std::max(longest, behaviour->GetDuration());
            m_OpenBehaviours.push_back(behaviour);
        }
    }
    // Without behaviours there is nothing to move, and the speed and progress of the opening keep
    // the values they had.
    if (m_OpenBehaviours.empty())
        return;
    // The duration is about to be a divisor. If all durations are zero or negative, longest is
    // still 0 and the division would give an infinite speed; an infinite duration would give speed
    // 0 and an animation that never ends. Both cases use 1 instead.
    if (longest == 0.0f || !std::isfinite(longest))
        longest = 1.0f;
    m_OpenAnimating = false;
    // Progress per unit of time, set by the longest behaviour: a longest duration of 0.5 gives a
    // speed of 2, so the way from 0 to 1 takes 0.5.
    m_OpenSpeed = 1.0f / longest;
    // A loaded inventory starts fully open and at rest. The behaviours are applied at once below,
    // so that the widget shows this state before any animation step runs.
    m_OpenProgress = 1.0f;
    m_OpenVelocity = m_OpenSpeed;
    ApplyOpenBehaviours();
}

void CHOInventory::Destroy()
{
    CLogicObject::Destroy();
    // Once the helpers are gone IsActive returns false, and the methods that use the mechanics or
    // effects test them for null. The entry in the inventory list is left to expire.
    m_ItemFindLogic.reset();
    m_Effects.reset();
    m_SizeMechanics.reset();
    m_TypeMechanics.reset();
    m_OpenBehaviours.clear();
}

void CHOInventory::OnPropertyChange(const CClassField* field)
{
    CLogicObject::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // Changes the partner field through its property instead of assigning the member. If no such
    // property is found, nothing happens.
    auto write = [this](const char* name, float value)
    {
        if (std::shared_ptr<IProperty> property = FindProperty(name, ""))
            property->SetValue(value);
    };
    const std::string_view name = field->GetName();
    if (name == kInventoryMinLineSpacingField)
    {
        // The edited value is brought into 0 to 1 first, then the maximum is raised if it has
        // fallen below. With a maximum of 0.5, entering a minimum of 0.8 makes both 0.8. The field
        // edited last wins, and the minimum never ends up above the maximum.
        m_MinLineSpacing = std::clamp(m_MinLineSpacing, 0.0f, 1.0f);
        if (m_MaxLineSpacing < m_MinLineSpacing)
            write(kInventoryMaxLineSpacingField, m_MinLineSpacing);
    }
    else if (name == kInventoryMaxLineSpacingField)
    {
        // The mirror case: with a minimum of 0.5, entering a maximum of 0.2 pulls the minimum down
        // to 0.2. An entry of 1.4 is first cut to 1.
        m_MaxLineSpacing = std::clamp(m_MaxLineSpacing, 0.0f, 1.0f);
        if (m_MinLineSpacing > m_MaxLineSpacing)
            write(kInventoryMinLineSpacingField, m_MaxLineSpacing);
    }
    else if (name == kInventoryItemNameSpacingField)
    {
        m_ItemNameSpacing = std::clamp(m_ItemNameSpacing, 0.0f, 1.0f);
    }
}

// Leads field names that are not registered under an empty group path to the fields that now take
// their values. wholeValue is set here only for the names mapped here; for the others the base
// class decides.
std::shared_ptr<CClassField> CHOInventory::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                           bool& wholeValue)
{
    if (groupPath.empty())
    {
        // Click settings without a group belong to the expert fields; the advanced fields receive
        // nothing from them.
        if (name == kInventoryClickCountField || name == kInventoryClickTimeField)
        {
            wholeValue = true;
            return GetTypeInfo()->FindFieldInGroup(kInventoryExpertGroup, name);
        }
        if (name == "Resize Hook A" || name == "Resize Hook B")
        {
            wholeValue = true;
            // Hook A becomes the left snap object and hook B the right one. SnapLabelsArea relies
            // on this order, because it places the area from the left object.
            return GetTypeInfo()->FindFieldInGroup(
                "", name == "Resize Hook A" ? "Snap To Object Left" : "Snap To Object Right");
        }
    }
    return CLogicObject::FindLegacyField(name, groupPath, wholeValue);
}

void CHOInventory::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CLogicObject::GatherFontTexts(collector);
    // The counts on the labels are put together while the game runs, so no stored text holds their
    // characters. They are reported here for the label font.
    collector.emplace_back(m_Font, kInventoryCountCharacters);
}

// ---- Location ------------------------------------------------------------------------------------------

void CHOInventory::EnterLocation()
{
    CLogicObject::EnterLocation();
    // A punishment must not reach from one visit into the next, so it is reset both on entering
    // and on leaving.
    ResetPunishment();
    // Arms the step that FastForward performs for this visit. It takes place at most once per
    // entry, because FastForward clears the flag.
    m_Entered = true;
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
        {
            manager->AddListener(GetSelfAs<CHierarchyObject>(), {0});
            // Set only after the listener was really added. When there is no input or no manager,
            // LeaveLocation then has nothing to remove.
            m_ListeningForTaps = true;
        }
    }
    SnapLabelsArea();
}

void CHOInventory::LeaveLocation()
{
    CLogicObject::LeaveLocation();
    ResetPunishment();
    if (!m_ListeningForTaps)
        return;
    // Cleared before the manager is looked up, so a second call does nothing even if the manager
    // was already gone at the first.
    m_ListeningForTaps = false;
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
            manager->RemoveListener(this);
    }
}

void CHOInventory::SnapLabelsArea()
{
    // Stretches the labels area between the two snap objects. Without a labels area the inventory
    // itself is stretched.
    std::shared_ptr<CHierarchyObject2D> target = m_LabelsArea.lock();
    if (!target)
        target = GetSelfAs<CHierarchyObject2D>();
    std::shared_ptr<CHierarchyObject2D> left = m_SnapToObjectLeft.lock();
    std::shared_ptr<CHierarchyObject2D> right = m_SnapToObjectRight.lock();
    CHierarchyObject2D* parent = target->GetParent2D();
    // Both snap objects and a parent are needed; if one is missing, size and position stay as they
    // were set.
    if (!left || !right || parent == nullptr)
        return;
    // The snap objects may hang under other parents, so their absolute positions are brought into
    // the space of the target's parent, the one in which the target's own position is given.
    const float xL = parent->WorldToLocal(left->GetPositionAbsolute(), false).x;
    const float xR = parent->WorldToLocal(right->GetPositionAbsolute(), false).x;
    // The fraction is cut off, not rounded: edges at 100.25 and 740.75 are 640.5 apart and give a
    // width of 640.
    const float width = std::trunc(std::fabs(xR - xL));
    if (width == target->GetWidth())
        return;
    target->SetWidth(width);
    // The position marks the pivot, not the left edge, so the pivot offset is added: with xL at
    // 100 and a pivot of 20 the x becomes 120, and the left edge lies at 100. The height of the
    // position is kept.
    target->SetPosition(vec2{xL + target->GetPivot().x, target->GetPosition().y});
}

// ---- The scene -----------------------------------------------------------------------------------------

bool CHOInventory::StartHoGame(const std::shared_ptr<CHOInstance>& instance)
{
    // Only one scene can be current. One that is still set is stopped before the new one takes its
    // place, and the reference is cleared here whatever StopHoGame did with it. The local pointer
    // keeps the old scene alive meanwhile.
    if (std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock())
    {
        TV_LOG_ERROR(1, "%s", "Starting new instance of HO, but other is alredy active!");
        TV_LOG_ERROR(1, "Actual instance: %s", current->GetPath().c_str());
        TV_LOG_ERROR(1, "New instance: %s", instance ? instance->GetPath().c_str() : "");
        current->StopHoGame();
        m_CurrentInstance.reset();
    }
    Show();
    if (m_SizeMechanics)
        m_SizeMechanics->OnHoStarted();
    m_CurrentInstance = instance;
    // The list still holds the items of the previous scene, because neither finishing nor pausing
    // empties it. With a null instance it stays empty, and the rest of the start runs all the
    // same.
    m_ItemList.clear();
    if (instance)
    {
        // A scene that already has its items keeps them, so coming back to it shows the same items
        // instead of a new selection.
        if (instance->AreItemsAssigned())
        {
            instance->CopyItemsToList(m_ItemList);
        }
        else
        {
            std::shared_ptr<CHierarchy> hierarchy = instance->GetHierarchy();
            std::shared_ptr<CHierarchyObjectCollection> scenes =
                hierarchy ? hierarchy->FindObjectsOfType(CHOInstance::GetStaticTypeInfo()) : nullptr;
            // Before anything is selected, the scenes of the hierarchy that are meant for the
            // current content claim their items, not just the one being started.
            for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
            {
                std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(scenes->GetAt(i));
                if (scene && scene->IsForCurrentContent())
                    scene->ClaimItems();
            }
            if (m_UseOldLogic)
            {
                // The old logic selects for this one scene and writes straight into the list. The
                // other branch assigns items for the whole hierarchy and then copies this scene's
                // share.
                m_ItemFindLogic->SelectItemsForInstance(instance, m_ItemList);
            }
            else
            {
                m_ItemFindLogic->AssignHoItems(hierarchy);
                instance->CopyItemsToList(m_ItemList);
            }
        }
        // Must come after the list is filled and before the labels are laid out. The items are
        // told whether this is the scene's first start, so that they fire their events only then.
        PrepareListItems(instance->IsFirstTimeStarted());
    }
    ActualizeLabels();
    FireTrigger("On HO Game Start");
    FireActions("OnHoEnter");
    // An image hint left open from an earlier scene must not stay on screen in the new one.
    if (std::shared_ptr<CPanel> panel = m_ImageHintPanel.lock())
        panel->Hide();
    ResetPunishment();
    std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
    if (instance)
    {
        // Stopping first ends a measurement that may still be running, so the play time is counted
        // afresh from this start.
        instance->StopPlayTime();
        instance->StartPlayTime();
    }
    ReportAchievementEvent(self, 1, kInventorySceneCategory, instance, -1.0f);
    ReportAchievementEvent(self, 3, kInventorySceneCategory, instance, -1.0f);
    if (instance)
        TrackHiddenObjectStarted(instance->GetName().c_str());
    PlayGameSound(kEnterSound);
    return true;
}

void CHOInventory::PrepareListItems(bool fireEvents)
{
    for (const std::weak_ptr<CHOItemBase>& entry : m_ItemList)
    {
        // The list does not own the items. One that has been destroyed in the meantime is skipped.
        if (std::shared_ptr<CHOItemBase> item = entry.lock())
            item->PrepareForScene(fireEvents);
    }
}

void CHOInventory::ActualizeLabels()
{
    // Lays out the whole list, not a single label. Without effects, before CreateMechanics or
    // after Destroy, this does nothing.
    if (m_Effects)
        m_Effects->ActualizeInventoryElementsPositions(m_ItemList, nullptr, GetLabelAppearance(), nullptr);
}

// A find counts only when no punishment is running, a scene is current and running, and the item
// belongs to that very scene. An item of another scene in the same hierarchy is refused.
bool CHOInventory::TakesFoundItem(const CHOItemBase& item) const
{
    if (IsPunishing())
        return false;
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    return current && current->IsRunning() && item.IsOwnedBy(current.get());
}

void CHOInventory::OnItemFound(const std::shared_ptr<CHOItemBase>& item)
{
    if (!item || !TakesFoundItem(*item))
        return;
    // Cannot be null here: TakesFoundItem has just locked the same reference and returned false if
    // there was no scene.
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    // A successful find also wipes out the wrong clicks counted so far, so they do not add up
    // across finds.
    ResetPunishment();
    // A finding sound set on the scene takes precedence over the inventory's general one.
    if (!current->GetFindingSound().empty())
        FindSound(current->GetFindingSound());
    else
        PlayGameSound(kFindingSound);
    FireActions("OnHoItemFound");
    // Counted as pending before any effect starts, because an item without an effect completes
    // within this call. Pending items are found but not yet booked, and OnItemFlightFinished
    // includes them in its sum.
    current->AddPendingItem();
    if (m_SizeMechanics)
        m_SizeMechanics->OnItemFound();
    bool started = false;
    // The effect receives the item and the name of the function to call on it at the end. The
    // return value tells whether that call will come.
    if (m_ShowVisualsOnHoItemFound && m_Effects)
        started = m_Effects->StartItemFoundEffects(item, item, "PerformOnFinishedFlightToInventory",
                                                   m_ParticlesGeneratedOnHitmap);
    // With visuals switched off, or when no effect could be started, nothing would report the end
    // of a flight. The item is therefore told directly and follows the same path as after a
    // flight.
    if (!started)
        item->PerformOnFinishedFlightToInventory();
    std::shared_ptr<CBaseMinigame> minigame = current->GetHoMinigame();
    // The event is left out while a minigame covers the scene. The scene's own flag and the
    // visibility of the minigame object are both asked, and either one is enough to suppress it.
    if (!current->IsHoMinigameVisible() && !(minigame && minigame->IsVisible()))
        ReportAchievementEvent(GetSelfAs<CHOInventory>(), 8, 1024, kInventoryItemCategory, current, -1.0f);
}

void CHOInventory::OnItemFlightFinished(const std::shared_ptr<CHOItemBase>& item)
{
    // A flight may end after the inventory has stopped being active; it is then ignored.
    if (!IsActive())
        return;
    if (m_TypeMechanics)
        m_TypeMechanics->OnItemInInventory(item);
    // Looked up after the mechanics have run, so a scene that ended during their call is no longer
    // considered.
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    // True when found and pending items together make up the total. Of 10 items with 9 found and 1
    // pending, 10 - 1 equals 9 and the action fires; with 7 found and 1 pending, 9 is not 7 and it
    // does not.
    if (current && current->GetRealHoItemsToFound() - current->GetPendingItems() == current->GetFoundItems())
        FireActions("OnLastItemFlightEnd");
}

void CHOInventory::InventoryEffectsOnItemFoundFinished()
{
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    if (!current)
        return;
    // Booked before IsFinished is asked below; otherwise the last item would be missing from the
    // count and the scene would not end.
    current->BookFoundItem();
    // Stays true for a scene without a replacement minigame. If there is one, it can hold the end
    // of the scene back through CanEndReplacement.
    bool mayFinish = true;
    const bool loaded = current->HasReplacementMinigame();
    if (loaded)
    {
        if (std::shared_ptr<CBaseMinigame> minigame = current->GetHoMinigame())
            mayFinish = minigame->CanEndReplacement();
    }
    std::shared_ptr<CHoMinigameBase> board = current->GetHoMinigameBase();
    // A replacement board that is active and not paused is being played, and the scene must not
    // end underneath it. Without a replacement minigame this is false, and only IsFinished
    // decides.
    const bool blocked = loaded && board && current->IsHoMinigameActive() && !board->IsMinigamePaused();
    if (!current->IsFinished(false) || !mayFinish || blocked)
        return;
    // A Super Frog scene does not finish here: the finale only starts, and the scene ends when its
    // last effect calls SuperFrogGameFinished.
    if (current->IsSuperFrog())
        PlaySuperFrogFinale();
    else
        FinishHoGame(false);
}

void CHOInventory::PlaySuperFrogFinale()
{
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    std::shared_ptr<CWidget> finalImage = current ? current->GetSuperFrogFinalImage() : nullptr;
    // Only the final image's scenario or fade ends the scene; a scene that has neither would wait for ever.
    if (!finalImage || !m_Effects)
    {
        TV_LOG_WARNING(0, "Super Frog scene '%s' has no final image: it finishes without its finale",
                       current ? current->GetName().c_str() : "");
        FinishHoGame(false);
        return;
    }
    std::vector<std::shared_ptr<CFrogElement>> elements;
    for (const std::weak_ptr<CHOItemBase>& entry : m_ItemList)
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(entry.lock());
        std::shared_ptr<CFrogElement> element = piece ? piece->GetFrogElement() : nullptr;
        // Several pieces can belong to the same element. Each element is taken once, or it would
        // get several flights and scenario copies at the same time.
        if (element && std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
    }
    // Where each element lands: the final image, in the element's parent's space.
    auto targetOf = [&finalImage](const std::shared_ptr<CFrogElement>& element)
    {
        std::shared_ptr<CHierarchyObject2D> parent = DynamicCast<CHierarchyObject2D>(element->GetParent());
        // An element without a 2D parent has no space to convert into; its target is its own
        // position, so it stays where it is.
        return parent ? parent->WorldToLocal(finalImage->GetPositionAbsolute(), false) : element->GetPosition();
    };
    if (m_UseFlight)
    {
        // The horizontal distance of greatest magnitude, kept with its sign, because the
        // amplitudes below are scaled by it.
        float greatest = 0.0f;
        for (const std::shared_ptr<CFrogElement>& element : elements)
        {
            const float distance = targetOf(element).x - element->GetPosition().x;
            if (std::fabs(distance) > std::fabs(greatest))
                greatest = distance;
        }
        std::shared_ptr<CParticleEffect2D> particles = m_FlightParticleEffect.lock();
        for (const std::shared_ptr<CFrogElement>& element : elements)
        {
            const vec2 target = targetOf(element);
            // Elements with a longer way swing wider, and those moving the opposite way swing to
            // the other side. With distances of 200 and -100 and an amplitude of 50, they get 50
            // and -25. When even the greatest distance is 0.1 or less, the amplitude is 0, which
            // also avoids dividing by a value near zero.
            const float amplitude = std::fabs(greatest) > kFrogStraightFlightDistance
                                        ? (target.x - element->GetPosition().x) / greatest * m_FlightAmplitude
                                        : 0.0f;
            element->StartFlight(element->GetPosition(), target, m_FlightDuration, false,
                                 CObject2DFlight::kTypeDuration,
                                 std::make_shared<CObject2DSinFlight>(amplitude, m_NumOscillations));
            // Each element gets a copy of its own, placed at the element's origin, so that every
            // trail can run at the same time.
            if (std::shared_ptr<CParticleEffect2D> copy = CHOEffects::CloneParticleEffect(particles, element))
            {
                copy->SetPosition(vec2{0.0f, 0.0f});
                copy->Play();
            }
        }
    }
    if (std::shared_ptr<CScenario> scenario = m_CompleteSuperFrogItemScenario.lock())
    {
        for (const std::shared_ptr<CFrogElement>& element : elements)
        {
            // One scenario cannot serve several elements at once, since its tracks each aim at one
            // target. An element whose copy fails is skipped and the others still play.
            std::shared_ptr<CScenario> copy = CHOEffects::CloneScenario(scenario, GetSelfAs<CHierarchyObject>());
            if (!copy)
                continue;
            // All tracks of the copy are aimed at this element, not just the first one.
            for (uint32_t i = 0; i < copy->GetTrackCount(); ++i)
            {
                if (std::shared_ptr<CTrack> track = copy->GetTrack(i))
                    track->SetTarget(element->GetGuid());
            }
            // With flights on, StartFlight already moves the element. Start and end positions are
            // set only when the scenario itself has to do the moving.
            if (!m_UseFlight)
            {
                CHOEffects::SetScenarioStartPosition(copy, element->GetPosition());
                CHOEffects::SetScenarioEndPosition(copy, targetOf(element));
            }
            // Nothing here keeps hold of the copy, so it has to remove itself when it has played.
            copy->SetAutoDelete(true);
            copy->Play();
        }
    }
    else
    {
        // The elements fade without a callback. If each of them called back, the end of the scene
        // would be triggered once per element.
        for (const std::shared_ptr<CFrogElement>& element : elements)
            m_Effects->FadeWidget(element, false, 1.0f, nullptr);
    }
    // The fade is the fallback when the scenario is not set or does not start. Both carry the same
    // callback name and only one of them runs, so the scene is ended once.
    if (!m_Effects->PlayScenarioOnObject(m_FrogElementCompletedScenario.lock(), finalImage, false,
                                         "SuperFrogGameFinished"))
        m_Effects->FadeWidget(finalImage, true, 1.0f, "SuperFrogGameFinished");
    finalImage->Show();
}

void CHOInventory::FinishHoGame(bool byReplacementGame)
{
    std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
    // This strong reference keeps the scene usable to the end of the method, though
    // m_CurrentInstance is cleared on the way. It may be null, so each use is guarded.
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    if (current)
        current->StopPlayTime();
    // A win in the replacement game is reported as a different kind of finish from finding the
    // items. The steps after this branch are the same for both.
    if (byReplacementGame)
    {
        ReportAchievementEvent(self, 4, 512, kInventorySceneCategory, current, -1.0f);
        ReportAnalyticsEvent("ce_hog", "Mahjong");
        if (current)
            TrackMahjongFinished(current->GetName().c_str());
    }
    else
    {
        ReportAchievementEvent(self, 4, kInventorySceneCategory, current, -1.0f);
        ReportAnalyticsEvent("ce_hog", "Ispy");
        if (current)
            TrackHiddenObjectFinished(current->GetName().c_str());
    }
    ReportAchievementEvent(self, 2, kInventorySceneCategory, current, -1.0f);
    // The scene is marked as finished before the trigger and the actions fire, so whatever they
    // start already meets a finished scene.
    if (current)
        current->FinishHoGame();
    FireTrigger("On HO Game Finished");
    FireActions("OnHoFinished");
    if (m_TypeMechanics)
        m_TypeMechanics->OnHoEnded();
    if (m_SizeMechanics)
        m_SizeMechanics->OnHoFinished();
    // Cleared only after the trigger, the actions and both mechanics have run, so they can still
    // reach the scene. It comes before the save request, when no scene is current any more.
    m_CurrentInstance.reset();
    PlayGameSound(kFinishingSound);
    if (std::shared_ptr<CProject> project = InventoryProjectOf(*this))
        project->RequestSaveGame();
    // The item list is passed on after the scene is no longer current. That works because it stays
    // filled until the next StartHoGame.
    if (m_Effects)
        m_Effects->OnHoGameFinished(m_ItemList);
}

void CHOInventory::PauseHoGame()
{
    // An item still flying to its label would end while no inventory runs the scene: found and hidden, but
    // never booked, and the scene could never be completed. Its flight ends now.
    if (m_Effects && m_CurrentInstance.lock())
        m_Effects->FinishAllEffects();
    std::shared_ptr<CHOInventory> self = GetSelfAs<CHOInventory>();
    // Fetched after the effects have ended, not before: booking the last item can finish the scene
    // and clear the reference. The pointer is then null, the scene-specific steps are skipped, and
    // the inventory is still reported, stopped and hidden.
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    if (current)
        current->StopPlayTime();
    ReportAchievementEvent(self, 4, 768, kInventorySceneCategory, current, -1.0f);
    ReportAchievementEvent(self, 2, kInventorySceneCategory, current, -1.0f);
    if (current)
        TrackHiddenObjectFinished(current->GetName().c_str());
    if (m_SizeMechanics)
        m_SizeMechanics->OnHoStopped();
    if (m_TypeMechanics)
        m_TypeMechanics->OnHoEnded();
    // Fired while the scene is still current and the inventory not yet hidden by this method, so
    // connected actions can refer to both.
    FireTrigger("On HO Game Paused");
    FireActions("OnHoLeave");
    Hide();
    m_CurrentInstance.reset();
}

void CHOInventory::RelayoutLabels()
{
    // Only for the fullscreen inventory; the mini one has its own handling in OnZoomClosing.
    if (m_MiniInventory || !IsActive())
        return;
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    // A finished scene keeps its labels as they are, even if the inventory is still active.
    if (current && !current->IsFinished(false))
        ActualizeLabels();
}

void CHOInventory::OnZoomClosing()
{
    // The counterpart for the mini inventory. Running effects are cut short, as when pausing, but
    // the scene stays current.
    if (!m_MiniInventory || !IsActive())
        return;
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    if (current && !current->IsFinished(false) && m_Effects)
        m_Effects->FinishAllEffects();
}

// A label matters only for an item of the running scene that is still to be found and can be
// clicked. A null item gives false.
bool CHOInventory::NeedsLabelRefresh(const std::shared_ptr<CHOItemBase>& item) const
{
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    return current && current->IsRunning() && item && item->IsOwnedBy(current.get()) && !item->IsFound() &&
           item->IsInputEnabled();
}

void CHOInventory::RefreshItemLabel(const std::shared_ptr<CHOItemBase>& item)
{
    // One changed item leads to a new layout of all labels, because ActualizeLabels works on the
    // whole list.
    if (NeedsLabelRefresh(item))
        ActualizeLabels();
}

void CHOInventory::SetShowVisualsOnHoItemFound(bool show)
{
    // When this is off, OnItemFound starts no effects and completes the item at once. Flights
    // already under way are not touched.
    m_ShowVisualsOnHoItemFound = show;
}

// ---- Open and close ------------------------------------------------------------------------------------

void CHOInventory::Open()
{
    // Progress 1 is fully open, so there is nothing left to animate. During fast forward the
    // request starts nothing and also halts a running animation where it stands.
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding()) || m_OpenProgress >= 1.0f)
    {
        m_OpenAnimating = false;
        return;
    }
    std::shared_ptr<CProject> project = InventoryProjectOf(*this);
    // Under the in-game menu the request is dropped, but an animation already running is left
    // alone. One that is opening already needs no restart.
    if ((project && project->IsInGameMenuShown()) || (m_OpenAnimating && m_OpenVelocity > 0.0f))
        return;
    m_OpenAnimating = true;
    // Only the direction is set and the progress stays, so opening in the middle of a close turns
    // round on the spot: from 0.4 it climbs to 1 instead of jumping to 0 first.
    m_OpenVelocity = m_OpenSpeed;
}

void CHOInventory::Close()
{
    // The mirror of Open: progress 0 is fully closed, and fast forward halts the animation here as
    // well.
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding()) || m_OpenProgress <= 0.0f)
    {
        m_OpenAnimating = false;
        return;
    }
    std::shared_ptr<CProject> project = InventoryProjectOf(*this);
    if ((project && project->IsInGameMenuShown()) || (m_OpenAnimating && m_OpenVelocity < 0.0f))
        return;
    m_OpenAnimating = true;
    m_OpenVelocity = -m_OpenSpeed;
}

void CHOInventory::UpdateOpenAnimation(float frameTime)
{
    if (!m_OpenAnimating)
        return;
    // With a speed of 2 and a frame of 0.1, a progress of 0.9 becomes 1.1. That ends the
    // animation, and the clamp sets it to exactly 1.
    m_OpenProgress += frameTime * m_OpenVelocity;
    if (m_OpenVelocity > 0.0f)
        m_OpenAnimating = m_OpenProgress < 1.0f;
    else if (m_OpenVelocity < 0.0f)
        m_OpenAnimating = m_OpenProgress > 0.0f;
    m_OpenProgress = std::clamp(m_OpenProgress, 0.0f, 1.0f);
    // Also reached in the step that ends the animation, so the behaviours receive the final 0 or 1
    // and do not stop just short of it.
    ApplyOpenBehaviours();
}

void CHOInventory::ApplyOpenBehaviours()
{
    const std::shared_ptr<CWidget> self = GetSelfAs<CWidget>();
    // All behaviours receive the same progress. Their durations matter only in OnLoad, where the
    // longest one sets the common speed.
    for (const std::shared_ptr<CInvOpenBehavior>& behaviour : m_OpenBehaviours)
        behaviour->Apply(m_OpenProgress, self);
}

// ---- Frame ---------------------------------------------------------------------------------------------

void CHOInventory::Update(float frameTime)
{
    CLogicObject::Update(frameTime);
    UpdateCheatShortcuts();
    EvaluateTap(frameTime);
    UpdateOpenAnimation(frameTime);
    if (m_Effects)
        m_Effects->UpdateImageHint(frameTime);
    // Cleared at the end of the frame, after EvaluateTap has run. A tap is thus valid for one
    // Update; cleared earlier it would be lost, and kept longer it would be evaluated again.
    m_TapReported = false;
    m_TapAnywhere = false;
    m_PendingTapTarget.reset();
}

bool CHOInventory::IsFastForwardStepPending() const
{
    // The step is due only after EnterLocation, while the hierarchy has a fast-forward context,
    // and until FastForward has run for this visit.
    if (!m_Entered || m_pHierarchy == nullptr || m_pHierarchy->GetFastForwardContext() == nullptr)
        return false;
    std::shared_ptr<CProject> project = InventoryProjectOf(*this);
    return project && project->GetCurrentContentType() == 2;
}

bool CHOInventory::IsAnimating(float& remaining)
{
    // A pending step counts as animating, so the object reports itself busy until FastForward has
    // performed it. The remaining time is filled in by the base class alone.
    return CLogicObject::IsAnimating(remaining) || IsFastForwardStepPending();
}

void CHOInventory::FastForward()
{
    CLogicObject::FastForward();
    if (!IsFastForwardStepPending())
        return;
    std::shared_ptr<CHierarchyObjectCollection> switchers =
        CollectDescendantsOfType(CBackSwitcher::GetStaticTypeInfoPtr());
    // Only the first back switcher found below this object is activated. Having none is allowed.
    if (switchers && switchers->GetCount() > 0)
    {
        if (std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(switchers->GetAt(0)))
            back->SetActive(true);
    }
    // Cleared even when no switcher was found. Otherwise the step would stay pending and
    // IsAnimating would go on returning true.
    m_Entered = false;
}

// ---- Members the mechanics and effects read ------------------------------------------------------------

SHOLabelAppearance CHOInventory::GetLabelAppearance() const
{
    // The values are matched to the struct by position, so their order has to follow the order of
    // its members.
    return SHOLabelAppearance{m_ChangeFoundItemLabelColor, m_Font, m_NotFoundItemsColor, m_FoundItemsColor};
}

// Null when no area is chosen or it no longer exists. The width and height getters below then fall
// back to the size of the inventory itself.
std::shared_ptr<CHierarchyObject2D> CHOInventory::GetLabelsArea() const
{
    return m_LabelsArea.lock();
}

float CHOInventory::GetLabelsAreaWidth() const
{
    std::shared_ptr<CHierarchyObject2D> area = m_LabelsArea.lock();
    return area ? area->GetWidth() : GetWidth();
}

float CHOInventory::GetLabelsAreaHeight() const
{
    std::shared_ptr<CHierarchyObject2D> area = m_LabelsArea.lock();
    return area ? area->GetHeight() : GetHeight();
}

std::shared_ptr<CPanel> CHOInventory::GetImageHintPanel() const
{
    return m_ImageHintPanel.lock();
}

// The hint needs a living panel and a current scene, and it is withheld while the replacement
// minigame covers that scene.
bool CHOInventory::IsImageHintAvailable() const
{
    std::shared_ptr<CHOInstance> current = m_CurrentInstance.lock();
    return m_ImageHintPanel.lock() && current && !current->IsReplacementMinigameVisible();
}

void CHOInventory::ConnectLabelEvents(const std::shared_ptr<CWidget>& label)
{
    if (!label)
        return;
    // Drops all connections the label has on these two triggers, whoever made them, so that
    // afterwards only this inventory reacts to the mouse entering and leaving.
    for (const char* trigger : {"OnMouseEnter", "OnMouseLeave"})
    {
        if (std::shared_ptr<CTrigger> connections = label->FindTrigger(trigger))
            connections->Clear();
    }
    // The function names must match those registered in RegisterMembers, because the connection is
    // made by name.
    label->ConnectUniqueTriggerTo("OnMouseEnter", this, "OnHoItemLabelMouseEnter");
    label->ConnectUniqueTriggerTo("OnMouseLeave", this, "OnHoItemLabelMouseLeave");
}
std::shared_ptr<CPanel> CHOInventory::GetImageHintLabelBackground() const
{
    return m_ImageHintLabelBackground.lock();
}

// Like the getters that follow, this locks a weak reference. The result is null if the field is
// not set or its object is gone, and the caller keeps the object alive only as long as it holds
// the returned pointer.
std::shared_ptr<CScenario> CHOInventory::GetItemFoundScenario() const
{
    return m_ItemFoundScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetItemToInventoryFlightScenario() const
{
    return m_ItemToInventoryFlightScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetInvItemFoundScenario() const
{
    return m_InvItemFoundScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetFrogElementCompletedScenario() const
{
    return m_FrogElementCompletedScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetFrogItemFlyScenario() const
{
    return m_FrogItemFlyScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetCompleteSuperFrogItemScenario() const
{
    return m_CompleteSuperFrogItemScenario.lock();
}

std::shared_ptr<CScenario> CHOInventory::GetItemDeactivatedLabelScenario() const
{
    return m_ItemDeactivatedLabelScenario.lock();
}

std::shared_ptr<CParticleEffect2D> CHOInventory::GetInvItemFoundFX() const
{
    return m_InvItemFoundFX.lock();
}

std::shared_ptr<CParticleEffect2D> CHOInventory::GetFlyingItemParticle() const
{
    return m_FlyingItemParticle.lock();
}
} // namespace Tovra
