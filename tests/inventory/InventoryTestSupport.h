#pragma once
// The pieces the inventory tests share: a bar with its slots panel and slots, items to put into it, and
// small helpers to edit fields and read drawables.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/CursorDouble.h"
#include "tests/support/QuietEventReporter.h"

namespace Tovra
{
class CActiveElement;
class CBaseScene2D;
class CProject;
class CManualInputSource;
class CWidgetsInputManager;
class IHierarchyInput;
class IInput;
class ILowLevelInput;
} // namespace Tovra

namespace Tovra::Test
{
std::string Ref(const CRttiClass& object);
void Edit(CRttiClass& object, const std::string& field, const std::string& value);

// A bar of slots 80 units apart inside a "Slots panel" that shows `visible` of them.
struct SBar
{
    explicit SBar(size_t slotCount = 3, size_t visible = 3, SGameHierarchy* into = nullptr);

    std::shared_ptr<CItem> MakeItem(const std::string& name, int32_t type = CItem::kSingle);
    // The item in the first free slot, arrived (as after its flight).
    std::shared_ptr<CItem> Collect(const std::string& name);

    std::unique_ptr<SGameHierarchy> m_Own;
    SGameHierarchy& h;
    std::shared_ptr<CInventory> inventory;
    std::shared_ptr<CPanel> panel;
    std::vector<std::shared_ptr<CInventorySlot>> slots;
};

// A cursor that keeps the last request of each layer: a name, "#<type>" for a cursor type, "" once cleared.
// Installed as the cursor service while it lives.
class CLayerCursor final : public CCursorDouble
{
public:
    CLayerCursor();
    ~CLayerCursor() override;
    CLayerCursor(const CLayerCursor&) = delete;
    CLayerCursor& operator=(const CLayerCursor&) = delete;

    bool SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2&) override;
    bool SetCursor(int32_t layer, const std::string& name) override;
    bool SetCursor(int32_t layer, int32_t type) override;
    // The layer's last request; "-" when it never had one.
    std::string At(int32_t layer) const;

    std::map<int32_t, std::string> m_Layers;

private:
    std::shared_ptr<ICursor> m_Previous;
    std::shared_ptr<CLayerCursor> m_Installed;
};

// What the game hears of item uses: the achievement events a project's sink is given and the good uses the
// event reporter is told of ("<item path>|<location>|<hold mode>"). Installed on the hierarchy and as the
// scene's reporter while it lives.
class CItemUseRecorder final : public IHierarchyProject, public IAchievementSink, public CQuietEventReporter
{
public:
    // IHierarchyProject: sounds as the plain test project keeps them.
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string& name) override
    {
        m_Played.push_back(name);
        return true;
    }
    void RegisterMechanicsSound(const std::string&) override {}
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Self.lock(); }

    // IAchievementSink
    void Notify(const SAchievementEvent& event) override { m_Events.push_back(event); }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }

    // IEventReporter
    void ReportItemCollect(const char* itemPath, const char* location) override
    {
        m_Collected.push_back(std::string(itemPath) + "|" + location);
    }
    void ReportItemGoodUse(const char* itemPath, const char* location, int32_t data) override
    {
        m_GoodUses.push_back(std::string(itemPath) + "|" + location + "|" + std::to_string(data));
    }

    std::vector<SAchievementEvent> m_Events;
    std::vector<std::string> m_GoodUses;
    std::vector<std::string> m_Collected;
    std::vector<std::string> m_Played;
    std::weak_ptr<CItemUseRecorder> m_Self;
};

// A recorder set as the hierarchy's project and as the scene's reporter while the scope lives.
struct SItemUses
{
    explicit SItemUses(SGameHierarchy& h);
    ~SItemUses();
    SItemUses(const SItemUses&) = delete;
    SItemUses& operator=(const SItemUses&) = delete;
    CItemUseRecorder* operator->() const { return m_Recorder.get(); }

    SGameHierarchy& m_H;
    std::shared_ptr<CItemUseRecorder> m_Recorder = std::make_shared<CItemUseRecorder>();
    std::shared_ptr<IEventReporter> m_PreviousReporter;
};

// A fresh input service over a manual mouse-and-touch source whose hit test is the hierarchy's, and a clock
// the test moves: presses, moves, releases and touches become the routing's drags, grabs and taps.
struct SInputRig
{
    explicit SInputRig(SGameHierarchy& h);
    ~SInputRig();
    SInputRig(const SInputRig&) = delete;
    SInputRig& operator=(const SInputRig&) = delete;

    ILowLevelInput& Events() const;
    CWidgetsInputManager& Manager() const;
    void Frame();
    void Wait(uint32_t ms);
    void MoveTo(const vec2& point);
    void Press(const vec2& point, int32_t button = 0);
    void Release(const vec2& point, int32_t button = 0);
    // Moves there, presses, waits 50 ms, releases, and lets 500 ms pass.
    void Click(const vec2& point, int32_t button = 0);
    void TouchDown(int32_t id, const vec2& point);
    void TouchMove(int32_t id, const vec2& point);
    void TouchUp(int32_t id, const vec2& point);

    SGameHierarchy& m_H;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<IHierarchyInput> m_PreviousHierarchyInput;
    std::shared_ptr<IInput> m_PreviousInput;
};

// An active element 100 x 100 at the point whose "OnUseItem" sets its state "Open" while the item is held: a
// use of that item makes progress, any other does not.
std::shared_ptr<CActiveElement> OpenedBy(SGameHierarchy& h, const std::string& name, const CItem& item,
                                         const vec2& at = vec2{0.0f, 0.0f});

// A project whose tap settings ask for the miss indicator in the game, and whose templates hierarchy holds
// it, set on the bar's hierarchy, which it plays.
struct STapProject
{
    explicit STapProject(SGameHierarchy& h);
    ~STapProject();
    STapProject(const STapProject&) = delete;
    STapProject& operator=(const STapProject&) = delete;
    std::shared_ptr<CHierarchyObject> Indicator() const;

    SGameHierarchy& m_H;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CHierarchy> m_Templates;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CBaseScene2D> m_Scene;
};

// The item of each slot in the bar's slot order ("" for an empty one).
std::vector<std::string> SlotContents(const CInventory& inventory);
} // namespace Tovra::Test
