#pragma once
// A plain scene object that answers the hint system's questions for an object the hint search cannot judge
// by trying the player's moves on it (a puzzle with its own rules, the book, the rope). The base answers that
// there is nothing to do everywhere; derived hooks forward the questions to the object they serve.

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
    // The names in the search's log lines.
    virtual std::string GetHintName() { return GetName(); }
    virtual std::string GetHintPath() { return GetPath(); }
    // Whether a click on the served object is a move.
    virtual bool FakeUse() { return false; }
    // The priority levels of the click, item and item-V2 passes.
    virtual int32_t GetUseLevel() const { return 4; }
    virtual int32_t GetItemLevel() const { return 3; }
    virtual int32_t GetItemV2Level() const { return 2; }
    virtual bool FakeUseItemV2(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    virtual bool CanUseItem(const std::shared_ptr<CItem>& /*item*/) { return false; }
    // Carries the click move out (the fast-forward step), or a move with an item.
    virtual bool DoHintAction() { return false; }
    virtual bool DoItemV2HintAction(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    virtual bool DoItemHintAction(const std::shared_ptr<CItem>& /*item*/) { return false; }
    // Shows the hint of the click move, or of a move with an item.
    virtual bool ShowItemV2Hint(const std::shared_ptr<CItemV2Instance>& /*instance*/) { return false; }
    virtual bool ShowItemHint(const std::shared_ptr<CItem>& /*item*/) { return false; }
    virtual bool ShowHint() { return false; }
    // The glimmering's questions.
    virtual bool CanGlimmer() const { return false; }
    virtual bool IsInOpenZoom() const { return false; }
    virtual bool HasBeenUsed() const { return false; }
};
} // namespace Tovra
