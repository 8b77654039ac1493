#pragma once
// What fast-forward needs of the HUD and its hint system: whether the HUD is active, the hint search, and the
// operations that carry out a hint as if the player had acted; the project reads the hint record by its kind
// and hands each operation the objects the kind names. The hint system installs its implementation with
// CProject::SetFastForwardHints as it loads; without one fast-forward steps do nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/GameObjects/HUD/SHintData.h"

namespace Tovra
{
class CHierarchyObject;

// The value the active hierarchy is fast-forwarded with after each fast-forward step.
inline constexpr intptr_t kStepFastForward = 8;

class IFastForwardHints
{
public:
    virtual ~IFastForwardHints() = default;

    virtual bool IsHudActive() = 0;
    // Fills hints; the seeded search (with the project's seed number) serves step-limited runs.
    virtual bool SearchHints(std::vector<std::shared_ptr<SHintData>>& hints, bool seeded) = 0;
    // A click on the object, with the item held when it is set (kinds 0 to 3, 5 to 7).
    virtual void SimulateClick(const std::shared_ptr<CHierarchyObject>& object,
                               const std::shared_ptr<CHierarchyObject>& item) = 0;
    // The hidden-object instance picks its next item (kind 4): by default the scene finds one of its items
    // at random, as the cheat key does.
    virtual void CheatPickNextItem(const std::shared_ptr<CHierarchyObject>& instance);
    // The open zoom content hides (kind 8).
    virtual void CloseOpenZoom() = 0;
    // A travel map performs its own step (kind 9); false when the object is no travel map.
    virtual bool TravelMapStep(const std::shared_ptr<CHierarchyObject>& object) = 0;
    // The object uses the item on itself (kind 10).
    virtual void SimulateItemUse(const std::shared_ptr<CHierarchyObject>& object,
                                 const std::shared_ptr<CHierarchyObject>& item) = 0;
    // A hint hook executes its hint: with the item (kind 11), the second item (12) or alone (13).
    virtual void ExecuteHook(const std::shared_ptr<CHierarchyObject>& hook, int32_t kind,
                             const std::shared_ptr<CHierarchyObject>& item) = 0;
    // The owner of the collectable object collects it (kind 14).
    virtual void Collect(const std::shared_ptr<CHierarchyObject>& object) = 0;
};
} // namespace Tovra
