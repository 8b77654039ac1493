/*
 * Builds the scenes the inventory tests run in and swaps test doubles into the global scene
 * services. The bar and the element builder wire objects as content would, by writing field texts
 * and GUID references, so the code under test resolves them itself. The cursor, use recorder and
 * input rig each save the service they replace in their constructor and put it back in their
 * destructor, so scopes that replace the same service must end in reverse order of their making.
 * Input events travel from the rig to the low-level listener and take effect when a frame updates
 * the input service against the hierarchy.
 */
#include "tests/inventory/InventoryTestSupport.h"

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra::Test
{
namespace
{
// Held at file level because the tick source lambda captures nothing. Each new rig sets it back to
// 1000, so tests do not depend on the time left by an earlier one.
uint32_t g_RigClock = 1000;
} // namespace

// The text form of an object's GUID, which is what Edit writes into a field that refers to another
// object.
std::string Ref(const CRttiClass& object)
{
    return GuidToString(object.GetGuid());
}

void Edit(CRttiClass& object, const std::string& field, const std::string& value)
{
    EditFieldText(object, field, value);
}

// m_Own is declared before h, so the hierarchy exists when the reference binds to it. When a
// hierarchy is passed in, m_Own stays null and the caller must keep that hierarchy alive longer
// than the bar.
SBar::SBar(size_t slotCount, size_t visible, SGameHierarchy* into)
    : m_Own(into != nullptr ? nullptr : std::make_unique<SGameHierarchy>()),
      h(into != nullptr ? *into : *m_Own)
{
    inventory = h.Make<CInventory>("Inventory");
    panel = h.Make<CPanel>("SlotsPanel", inventory);
    // The strip's first slot centre lies at 40: slots are 80 wide and 80 apart.
    panel->SetWidth(80.0f * static_cast<float>(visible));
    panel->SetHeight(80.0f);
    Edit(*inventory, "Slots panel", Ref(*panel));
    for (size_t i = 0; i < slotCount; ++i)
    {
        auto slot = h.Make<CInventorySlot>("Slot" + std::to_string(i), panel);
        slot->SetWidth(80.0f);
        slot->SetHeight(80.0f);
        // The pivot is the middle of the 80 x 80 slot, so positions are slot centres: slot 0 at
        // 40, slot 1 at 120, slot 2 at 200.
        slot->SetPivot(vec2{40.0f, 40.0f});
        slot->SetPosition(vec2{40.0f + 80.0f * static_cast<float>(i), 40.0f});
        slots.push_back(slot);
    }
}

std::shared_ptr<CItem> SBar::MakeItem(const std::string& name, int32_t type)
{
    auto item = h.Make<CItem>(name);
    Edit(*item, "Type", std::to_string(type));
    item->SetWidth(40.0f);
    item->SetHeight(40.0f);
    return item;
}

std::shared_ptr<CItem> SBar::Collect(const std::string& name)
{
    std::shared_ptr<CItem> item = MakeItem(name);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(inventory->CollectItem(item));
    // The flight's start and end are called by hand, so the item has arrived without any frame
    // being run.
    item->OnFlightStart();
    item->OnFlightEnd();
    return item;
}

std::shared_ptr<CActiveElement> OpenedBy(SGameHierarchy& h, const std::string& name, const CItem& item,
                                         const vec2& at)
{
    auto element = h.Make<CActiveElement>(name);
    element->SetPosition(at);
    element->SetWidth(100.0f);
    element->SetHeight(100.0f);
    auto state = h.Make<CActiveElementState>("States_Open", element);
    Edit(*state, "State Name", "Open");
    // The state written here must match the "State Name" given above. The condition below is a
    // child of this action and names the item, so with another item in the hand the element keeps
    // its state.
    auto open = h.Make<CSetStateAction>("OnUseItem_Open", element);
    Edit(*open, "Target", Ref(*element));
    Edit(*open, "State", "Open");
    auto picked = h.Make<CItemPickedCondition>("Conditions_Picked", open);
    Edit(*picked, "Item", Ref(item));
    return element;
}

std::vector<std::string> SlotContents(const CInventory& inventory)
{
    std::vector<std::string> names;
    for (const std::shared_ptr<CSlotBase>& base : inventory.GetSlots())
    {
        // A slot that is not an inventory slot reads as "", the same as an empty one.
        std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(base);
        std::shared_ptr<CItem> item = slot ? slot->GetItem() : nullptr;
        names.push_back(item ? item->GetName() : std::string());
    }
    return names;
}
CLayerCursor::CLayerCursor()
    : m_Previous(SceneServices().m_Cursor),
      // The service holds a non-owning handle to this double, which the test owns.
      m_Installed(this, [](CLayerCursor*) {})
{
    SceneServices().m_Cursor = m_Installed;
}

CLayerCursor::~CLayerCursor()
{
    SceneServices().m_Cursor = m_Previous;
}

bool CLayerCursor::SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float)
{
    return SetCursor(layer, name);
}

bool CLayerCursor::SetCursor(int32_t layer, const std::string& name, const vec2&)
{
    return SetCursor(layer, name);
}

bool CLayerCursor::SetCursor(int32_t layer, const std::string& name)
{
    m_Layers[layer] = name;
    return true;
}

// A type is stored with a leading "#", so 36 becomes "#36" and stays distinct from a cursor named
// "36".
bool CLayerCursor::SetCursor(int32_t layer, int32_t type)
{
    m_Layers[layer] = "#" + std::to_string(type);
    return true;
}

std::string CLayerCursor::At(int32_t layer) const
{
    auto found = m_Layers.find(layer);
    return found == m_Layers.end() ? "-" : found->second;
}
SItemUses::SItemUses(SGameHierarchy& h) : m_H(h), m_PreviousReporter(SceneServices().m_EventReporter)
{
    // GetAchievements hands out a shared pointer to the recorder itself. The link is weak, because
    // a strong one would make the recorder keep itself alive.
    m_Recorder->m_Self = m_Recorder;
    h->SetProject(m_Recorder);
    SceneServices().m_EventReporter = m_Recorder;
}

SItemUses::~SItemUses()
{
    SceneServices().m_EventReporter = m_PreviousReporter;
    // The project goes back to the test hierarchy's own m_Project, not to whatever was set before
    // this scope. The reporter, in contrast, is restored from a saved handle.
    m_H->SetProject(m_H.m_Project);
}

SInputRig::SInputRig(SGameHierarchy& h) : m_H(h)
{
    g_RigClock = 1000;
    SetTickSource([] { return g_RigClock; });
    m_Input = IInput::Create();
    m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
    m_Input->SetLowLevelSource(m_Source);
    // Both previous services are saved before either is replaced, since the destructor needs them.
    m_PreviousHierarchyInput = SceneServices().m_HierarchyInput;
    m_PreviousInput = SceneServices().m_Input;
    SceneServices().m_HierarchyInput = m_Input;
    SceneServices().m_Input = m_Input;
    Frame();
}

SInputRig::~SInputRig()
{
    SceneServices().m_HierarchyInput = m_PreviousHierarchyInput;
    SceneServices().m_Input = m_PreviousInput;
    m_Input->SetLowLevelSource(nullptr);
    m_Input.reset();
    // The clock is taken away last, so the steps above still run on the rig's time.
    SetTickSource(nullptr);
}

// Usable while the rig lives, as the source is attached to the input service in the constructor
// and detached in the destructor.
ILowLevelInput& SInputRig::Events() const
{
    return *m_Source->m_Listener;
}

CWidgetsInputManager& SInputRig::Manager() const
{
    return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager());
}

void SInputRig::Frame()
{
    m_Input->Update(m_H.m_Hierarchy);
}

// Moves the clock without running a frame. What depends on the time passed is seen at the next
// Frame.
void SInputRig::Wait(uint32_t ms)
{
    g_RigClock += ms;
}

void SInputRig::MoveTo(const vec2& point)
{
    Events().MouseMove(point, 0);
    Frame();
}

void SInputRig::Press(const vec2& point, int32_t button)
{
    Events().MouseButtonDown(point, button, 0);
    Frame();
}

void SInputRig::Release(const vec2& point, int32_t button)
{
    Events().MouseButtonUp(point, button, 0);
    Frame();
}

// Unlike Press followed by Release, the button goes down and up within one frame, 50 ms apart on
// the clock. From 1000 the release comes at 1050 and the last frame runs at 1550.
void SInputRig::Click(const vec2& point, int32_t button)
{
    MoveTo(point);
    Events().MouseButtonDown(point, button, 0);
    Wait(50);
    Events().MouseButtonUp(point, button, 0);
    Frame();
    Wait(500);
    Frame();
}

void SInputRig::TouchDown(int32_t id, const vec2& point)
{
    Events().TouchBegin(id, point, true);
    Frame();
}

void SInputRig::TouchMove(int32_t id, const vec2& point)
{
    Events().TouchMove(id, point, true);
    Frame();
}

void SInputRig::TouchUp(int32_t id, const vec2& point)
{
    Events().TouchEnd(id, point, true);
    Frame();
}
STapProject::STapProject(SGameHierarchy& h)
    : m_H(h), m_ProjectHierarchy(CHierarchy::Create(false, false)), m_Templates(CHierarchy::Create(false, false))
{
    m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
    auto settings = m_ProjectHierarchy->CreateObject<CProject_TapSettings>("Taps", m_Project);
    settings->OnLoad();
    auto root = m_Templates->CreateObject<CHierarchyRoot>("Templates", nullptr);
    m_Templates->CreateObject<CTapIndicator>("OnMissTap", root);
    m_Project->AddTemplatesHierarchy(m_Templates);
    m_Scene = h.Make<CBaseScene2D>("Scene");
    m_Project->SetActiveHierarchy(h.m_Hierarchy);
    h->SetProject(m_Project);
}

// The project and the played hierarchy let go of each other first. The templates are then
// finalized before the hierarchy of the project that uses them.
STapProject::~STapProject()
{
    m_H->SetProject(m_H.m_Project);
    m_Project->SetActiveHierarchy(nullptr);
    m_Templates->Finalize();
    m_ProjectHierarchy->Finalize();
}

// Looked up anew on each call, so a test can see the indicator come and go. The name searched for
// differs from that of the template, "OnMissTap".
std::shared_ptr<CHierarchyObject> STapProject::Indicator() const
{
    return m_Scene->FindChild("TapIndicator");
}

} // namespace Tovra::Test
