#pragma once
// The bases of everything that takes part in a location's life. A CLogicObject fires its location events as
// action lists ("OnFirstEnter" and "OnEnter" when its location is entered, "OnFirstLeave" and "OnLeave" when
// it is left) and keeps in the saved flag "FirstEnterLeave" whether its first visit is over. A CGameObject
// is what the player acts on: whether it can be used now, whether the hint system may make it glimmer,
// whether it has been used, its default fade, item use ("OnUseItem") and a click made for the player.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CItem;
class CItemV2Instance;
class CWidget;

// Where the last hint pointed, in absolute scene coordinates, with a flag that it is new; the highlights take
// it (and clear the flag) on their next update.
void SetLastHintPoint(const vec2& point);
// False when no new point was set since the last take.
bool TakeLastHintPoint(vec2& point);

class CLogicObject : public CPanel
{
    TV_RTTI_CLASS(CLogicObject, CPanel)

public:
    // Bit of the flag-field word: set until the object's first leave (file format).
    static constexpr uint32_t kFirstEnterLeaveBit = 0x400;

    CLogicObject();

    void EnterLocation() override;
    void LeaveLocation() override;
    void OnLoad() override;

    virtual bool IsInteractive() const { return false; }
    // Whether the object lies in the zoom that is open now, and that zoom takes input.
    virtual bool IsInOpenZoom() const;
    virtual void OnClicked(int32_t /*unused*/) {}
    // What the reflected "UseOnObject" of the item-taking classes runs; a plain logic object takes nothing.
    virtual void OnItemUsed(const std::shared_ptr<CWidget>& /*item*/) {}
    virtual void OnZoomShowed() {}
    virtual void OnZoomHidden() {}
    virtual bool IsHighlightActive() const { return false; }

    bool IsFirstEnterLeave() const { return (m_BoolFields & kFirstEnterLeaveBit) != 0; }
};

class CGameObject : public CLogicObject
{
    TV_RTTI_CLASS(CGameObject, CLogicObject)

public:
    // Bits of the flag-field word (file format).
    static constexpr uint32_t kHasBeenUsedBit = 0x800;
    static constexpr uint32_t kNoGlimmeringBit = 0x80000000u;
    static constexpr float kDefaultFadeTime = 0.35f;

    // Visible (with every ancestor), input enabled and enabled.
    bool IsInteractive() const override;
    // Fires "OnUseItem"; true when an action fired. Outside the hint system's dry run the comments go first.
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    // An instance of the second item system used on the object: it is the held item while "OnUseItem" fires;
    // true when an action fired.
    virtual bool UseItemV2(const std::shared_ptr<CItemV2Instance>& instance);

    // What activate and deactivate actions do to a game object; the base takes or ignores input, kinds of
    // game objects give them their own meaning.
    virtual void Activate() { SetNoInput(false); }
    virtual void Deactivate() { SetNoInput(true); }
    virtual void EnableInput() { SetNoInput(false); }
    virtual void DisableInput() { SetNoInput(true); }
    virtual void SetInputEnabled(bool enabled);
    virtual bool CanGlimmer() const { return IsInteractive() && (m_BoolFields & kNoGlimmeringBit) == 0; }
    virtual bool HasBeenUsed() const { return (m_BoolFields & kHasBeenUsedBit) != 0; }
    virtual void MarkAsUsed() { m_BoolFields |= kHasBeenUsedBit; }
    // Whether the inventory highlights a dragged item over the object (it takes items).
    virtual bool AcceptsItems() const { return false; }
    bool HighlightsDraggedItem() const { return AcceptsItems(); }
    // Runs the object's item-use actions for the held item; in the dry run they only record progress.
    virtual void UseSelectedItemSilently() {}
    // The held item is wanted here without a dry run.
    virtual bool IsSelectedItemWanted() const { return false; }
    // What the object holds of the first item system and offers the hint system.
    virtual void CollectHeldItems(std::vector<std::shared_ptr<CItem>>& /*items*/) {}
    virtual bool CanBeCollected() const { return false; }
    virtual const std::string& GetItemHintText() const;
    virtual const std::string& GetPickUpHintText() const;
    virtual void FireUseEvent() {}
    // The object's reaction to a click, run by the hint search in its dry run; the base has none.
    virtual void FakeUse() {}
    virtual bool ShowHint() { return false; }
    // A click on the object makes progress, answered without firing any action.
    virtual bool HasDirectUseHint() const { return false; }
    // Whether a hint shown on the object costs the player a hint, and whether the hint search may offer one
    // on it.
    virtual bool ShouldUseUpHint() const { return true; }
    virtual bool IsHintAvailable() const { return false; }
    // The object shows a hint on itself (its ShowHint) instead of the hint system's effect.
    bool HasOwnHintPresentation() const { return IsHintAvailable(); }
    virtual const std::string& GetGPActionHint() const;
    virtual const std::string& GetSwitcherHintText() const;
    // What the hint's comment says on a click or item hint: the action hint, else the hint on inserting an item.
    const std::string& GetUseHintText() const;
    // Has the hint system stop the hint effect it shows.
    virtual void ResetHintDisplay();
    // The item used on the object through the virtual item use; nothing without an item.
    virtual void UseItem(const std::shared_ptr<CWidget>& item);
    // As if the player clicked the object: with an item, the inventory uses it on the object; without, a
    // left click at (0, 0).
    virtual void SimulateClick(const std::shared_ptr<CWidget>& item);

    void FadeOutWithDefaultTime() { FadeOut(m_DefaultFadeTime); }
    void FadeInWithDefaultTime() { CWidget::FadeIn(m_DefaultFadeTime); }
    void EnableGlimmering(bool enable);
    bool IsNoGlimmering() const { return (m_BoolFields & kNoGlimmeringBit) != 0; }
    float GetDefaultFadeTime() const { return m_DefaultFadeTime; }

protected:
    float m_DefaultFadeTime = kDefaultFadeTime;
};
} // namespace Tovra
