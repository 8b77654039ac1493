#pragma once
// An item-placing puzzle: each link owns up to four item boxes, adds up the numbers the items in them carry
// in their "Tag" ("value:red:green:blue"), shows the sum, tints each box with its item's colour, and is on
// when the sum is its required value and none of its boxes is empty. The minigame is solved when every link
// below it is on. Taking and placing items is the boxes' business: the minigame takes no input.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CItem;
class CItemBox;
class CLabel;
class CScenario;

class CBatteryLink : public CPanel
{
    TV_RTTI_CLASS(CBatteryLink, CPanel)

public:
    static constexpr size_t kBoxCount = 4;

    // The value and colour the item's tag carries: 0 and white without an item or with fewer than four
    // pieces; a piece that is no number (or is empty) reads as 0.
    virtual void ParseItem(const std::shared_ptr<CItem>& item, int32_t& value, color& tint);

    void SetBox(size_t index, const std::shared_ptr<CItemBox>& box);
    void SetLabel(const std::shared_ptr<CLabel>& label);
    void SetOnScenario(const std::shared_ptr<CScenario>& scenario);
    void SetOffScenario(const std::shared_ptr<CScenario>& scenario);
    void SetRequiredValue(int32_t value) { m_RequiredValue = value; }
    bool IsOn() const { return m_On; }
    int32_t GetSum() const { return m_Sum; }

    void Update(float frameTime) override;

private:
    reference_ptr<CItemBox>& BoxField(size_t index);

    int32_t m_RequiredValue = 0;
    reference_ptr<CItemBox> m_Box1;
    reference_ptr<CItemBox> m_Box2;
    reference_ptr<CItemBox> m_Box3;
    reference_ptr<CItemBox> m_Box4;
    reference_ptr<CLabel> m_Label;
    reference_ptr<CScenario> m_OnScenario;
    reference_ptr<CScenario> m_OffScenario;
    bool m_On = false;
    int32_t m_Sum = 0;

    // The item each box held when the link last looked; not saved, so a load recomputes once.
    std::array<std::weak_ptr<CItem>, kBoxCount> m_SeenItems;
    // Reused by the tag reader: a frame that reads tags allocates nothing once it has grown.
    std::vector<std::string> m_TagPieces;
};

class CBatteryMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBatteryMinigame, CBaseMinigame)

public:
    const std::vector<std::shared_ptr<CBatteryLink>>& GetLinks() const { return m_Links; }

    void Update(float frameTime) override;
    void StartGame() override {}
    void SkipGame() override { Finish(); }
    // The core's finish itself, past any override; kept for content that calls it, nothing here does.
    virtual void FinishBase() { CBaseMinigame::FinishGame(); }
    virtual void Finish() { FinishGame(); }

private:
    bool m_LinksCollected = false;
    std::vector<std::shared_ptr<CBatteryLink>> m_Links;
};
} // namespace Tovra
