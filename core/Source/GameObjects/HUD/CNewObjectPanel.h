#pragma once
// The HUD panel that presents a newly found item before it goes to the inventory: the item's picture in the
// panel's "Item slot" and its name in the "Item name label", until the player takes it from there
// ("DropToInventory"), when it flies into the bar. The items shown are kept in "Uncollected", so a game
// saved meanwhile hands them to the inventory after loading.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLabel;
class CScenario;

class CNewObjectPanel : public CPanel
{
    TV_RTTI_CLASS(CNewObjectPanel, CPanel)

public:
    // The cursor layer of the panel's hover.
    static constexpr int32_t kCursorLayer = 15;

    // False, and nothing changes, without a slot, for an empty or static item, an item already shown, or a
    // second item when the panel takes only one.
    virtual bool PresentItem(const std::shared_ptr<CItem>& item, const SItemPickInfo& info);
    // Every item shown that the inventory takes flies into it; the panel closes.
    virtual void DropToInventory();
    virtual void OnEnterItemArea();
    virtual void OnLeaveItemArea();

    // While it presents an item; the project's back key closes it.
    bool IsShown() const { return m_Presenting; }
    void Close() { DropToInventory(); }
    bool IsPresenting() const { return m_Presenting; }
    size_t GetPresentedCount() const { return m_Queue.size(); }
    std::shared_ptr<CItem> GetPresentedItem(size_t index = 0) const;
    // The font of the "Item name label"; false without the label.
    bool GetItemNameFont(std::string& fontName) const;
    bool GetLabelFontName(std::string& fontName) const { return GetItemNameFont(fontName); }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void EnterLocation() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

private:
    struct SPresented
    {
        std::weak_ptr<CItem> item;
        SItemPickInfo info;
    };

    bool Holds(const CItem& item) const;
    void ForgetUncollected(const CItem& item);
    void PlayScenario(const reference_ptr<CScenario>& scenario);

    reference_ptr<CHierarchyObject2D> m_ItemSlot;
    bool m_AllowMultiple = true;
    reference_ptr<CLabel> m_ItemNameLabel;
    reference_ptr<CScenario> m_FadeInScenario;
    reference_ptr<CScenario> m_FadeOutScenario;
    std::vector<reference_ptr<CItem>> m_Uncollected;

    std::vector<SPresented> m_Queue;
    bool m_Presenting = false;
    bool m_RestorePending = false;
};
} // namespace Tovra
