#pragma once
// The base of the places of the inventory bar: a movable panel that registers itself with the bar it lies
// under, wherever it is moved in the tree, and owns the display panel on which a picture (an item's icon)
// shows.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CNoInputButton.h"

namespace Tovra
{
class CInventoryBase;

class CSlotBase : public CMovablePanel
{
    TV_RTTI_CLASS(CSlotBase, CMovablePanel)

public:
    static constexpr const char* kDisplayPanelName = "__Slot_Display_Panel";

    virtual bool HasItem() const { return false; }
    virtual std::shared_ptr<CPanel> GetDisplayPanel() const { return m_DisplayPanel.lock(); }
    // A picture sized to its texture times the content scale; the empty name hides the panel.
    virtual void SetDisplayImage(const std::string& image);

    std::shared_ptr<CInventoryBase> GetOwnerInventory() const { return m_OwnerInventory.lock(); }

    void SetParent(CHierarchyObject* parent) override;
    void EnterLocation() override;

protected:
    reference_ptr<CPanel> m_DisplayPanel;

private:
    std::weak_ptr<CInventoryBase> m_OwnerInventory;
};
} // namespace Tovra
