#pragma once
// What the player looks for in a hidden-object scene. CHOItemBase makes a panel findable: its active, found
// and in-inventory state, the scene that owns it ("InstanceOwner"), its difficulty and list priority, a hint
// image, and PickItem, which turns a click into a find handed to the running HO inventory. An item takes no
// input until its scene starts. CHOItem adds the localised name the inventory lists, the link to its label
// in that list and an offset for hints.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHOInstance;
class CLabel;

class CHOItemBase : public CPanel
{
    TV_RTTI_CLASS(CHOItemBase, CPanel)

public:
    // Bits of the flag-field word behind the three state flags (binary content stores the word).
    static constexpr uint32_t kItemActiveBit = 0x40000000u;
    static constexpr uint32_t kItemFoundBit = 0x20000000u;
    static constexpr uint32_t kItemInInventoryBit = 0x10000000u;
    // The log line of a refused pick.
    static constexpr const char* kCannotPickLine = "Ho Item: Trying to pick item which can not be picked";

    CHOItemBase();

    // ---- The find
    void PickItem();
    // Whether PickItem would take the item now.
    bool CanBePicked() const;
    // The found item's flight to its label has ended.
    void PerformOnFinishedFlightToInventory();
    void Activate();
    void Deactivate();
    // Shown, deaf, neither found nor in the inventory, and owned by no scene; "Item active" stays.
    void ResetState();
    // Found and in the inventory at once: the copy that flies to the list.
    void MarkCollected();

    // ---- State
    bool IsActive() const { return (m_BoolFields & kItemActiveBit) != 0; }
    bool IsFound() const { return (m_BoolFields & kItemFoundBit) != 0; }
    bool IsInInventory() const { return (m_BoolFields & kItemInInventoryBit) != 0; }
    std::shared_ptr<CHOInstance> GetInstanceOwner() const;
    void SetInstanceOwner(const std::shared_ptr<CHOInstance>& instance);
    bool IsOwnedBy(const CHOInstance* instance) const;
    int32_t GetDifficulty() const { return m_Difficulty; }
    uint32_t GetPriority() const { return m_Priority; }
    const std::string& GetHintImage() const { return m_HintImage; }

    // ---- What the inventory, its effects and the assignment ask
    virtual const std::string& GetHoItemName() const;
    virtual vec2 GetPositionInInventory();
    virtual std::shared_ptr<CWidget> GetInventoryLabel() const { return nullptr; }
    // Makes the item clickable when active and, with fireEvents, fires "OnHoSceneStarted".
    virtual void PrepareForScene(bool fireEvents);
    // The item lies in a zoom content that is no hidden-object zoom: a mini scene's item.
    virtual bool IsMiniItem() const;
    virtual bool IsFrogItem() const { return false; }
    // Where a hint points on the item, in its own coordinates; and what the hint's log line names.
    virtual vec2 GetHintPoint() const { return {0.0f, 0.0f}; }
    virtual std::string GetHintName() const { return GetName(); }
    virtual vec2 GetHintOffset() const { return vec2{0.0f, 0.0f}; }
    virtual void OnPicked() {}

    // ---- Overrides
    void OnLoad() override;
    bool IsPointInside(float x, float y) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

protected:
    // Writes a state bit through its field, so the object hears of the change as for an edit.
    void SetStateBit(uint32_t bit, bool on);

private:
    int32_t m_Difficulty = 0;
    std::string m_HintImage;
    reference_ptr<CHOInstance> m_InstanceOwner;
    uint32_t m_Priority = 0;
};

class CHOItem : public CHOItemBase
{
    TV_RTTI_CLASS(CHOItem, CHOItemBase)

public:
    // The localised name of "HO Item name", looked up when the item loads.
    const std::string& GetHoItemName() const override { return m_DisplayName; }
    // The centre of the item's label on screen; the item's own place without a label.
    vec2 GetPositionInInventory() override;
    std::shared_ptr<CWidget> GetInventoryLabel() const override;
    void SetInventoryLabel(const std::shared_ptr<CLabel>& label);
    vec2 GetHintOffset() const override { return m_HintOffset; }
    const std::string& GetNameKey() const { return m_NameKey; }

    void OnLoad() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    std::string m_NameKey;
    vec2 m_HintOffset{0.0f, 0.0f};
    std::string m_DisplayName;
    std::weak_ptr<CLabel> m_Label;
};
} // namespace Tovra
