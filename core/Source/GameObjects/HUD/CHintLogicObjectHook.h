#pragma once
// A plain scene object that answers the hint system's questions for an object the hint search cannot judge
// by trying the player's moves on it (a puzzle with its own rules, the book, the rope). The search asks a
// hook, at the priority levels it reports, whether an item of either system or a click makes progress; the
// presentation asks it to show the hint, the project's fast-forward to carry it out, and the glimmering
// whether it glimmers. The base answers that there is nothing to do, everywhere; derived hooks forward the
// questions to the object they serve.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CItem;
class CItemV2Instance;

class CHintLogicObjectHook : public CHierarchyObject
{
    TV_RTTI_CLASS(CHintLogicObjectHook, CHierarchyObject)

public:
    // The default levels put a hook's item-V2 moves right after the built-in item-V2 search, its item moves
    // after the item search and its click moves after the click search.
    static constexpr int32_t kDefaultItemV2Level = 2;
    static constexpr int32_t kDefaultItemLevel = 3;
    static constexpr int32_t kDefaultUseLevel = 4;

    ~CHintLogicObjectHook() override;

    // What the log lines name.
    virtual std::string GetHintName() { return GetName(); }
    virtual std::string GetHintPath() { return GetPath(); }
    // Whether a click on the served object is a move; may fire actions, the search runs it in its dry run.
    virtual bool FakeUse() { return false; }
    virtual int32_t GetUseLevel() { return kDefaultUseLevel; }
    virtual int32_t GetItemLevel() { return kDefaultItemLevel; }
    virtual int32_t GetItemV2Level() { return kDefaultItemV2Level; }
    // Simulates using the instance; the search reads the dry run's progress flag, not the answer.
    virtual bool FakeUseItemV2(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    // Asked with the item in the hand: whether it is a move here.
    virtual bool CanUseItem(const std::shared_ptr<CItem>& /*item*/) { return false; }
    // Carry the move out (the fast-forward step).
    virtual bool DoHintAction() { return false; }
    virtual bool DoItemV2HintAction(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    virtual bool DoItemHintAction(const std::shared_ptr<CItem>& /*item*/) { return false; }
    // Show the hint (the presentation).
    virtual bool ShowItemV2Hint(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    virtual bool ShowItemHint(const std::shared_ptr<CItem>& /*item*/) { return false; }
    virtual bool ShowHint() { return false; }
    // The glimmering's questions.
    virtual bool CanGlimmer() { return false; }
    virtual bool IsInOpenZoom() { return false; }
    virtual bool HasBeenUsed() { return false; }
};
} // namespace Tovra
