#pragma once
// One scripted action, placed under an object in one of its event lists. Firing tests the action's
// "Conditions" first; during a dry run (fake-fire mode) it only finds out whether a game-progression action
// would fire, and the hint system and the item checks read the answer.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IObjectLists.h"

namespace Tovra
{
class CDelayAction;
class CLogicObject;
class CWidget;

class CActionLogic : public CHierarchyObject, public IListAction
{
    TV_RTTI_CLASS(CActionLogic, CHierarchyObject)

public:
    // A bit of the flag-field word, saved whole by the object stream: the mask is file format.
    static constexpr uint32_t kAllConditionsBit = 0x20000000;
    // Nested firings deeper than this are a cycle in content (a trigger reaching its own custom action,
    // "OnShow" and "OnHide" lists showing and hiding each other): the firing is refused.
    static constexpr int32_t kMaxNesting = 64;
    // Dry runs one delay may make between two resets; the next one is taken for a loop.
    static constexpr int32_t kMaxDelayDryRuns = 10;

    CActionLogic();

    // Fires the action after testing its conditions; false when they refuse, otherwise the dry run's or
    // DoFireAction's answer.
    bool FireAction() override;
    bool FireHeldAction() override;
    IListAction* AsListAction() override { return this; }
    virtual bool IsGameProgressionAction() { return false; }
    virtual bool DoFakeFireAction() { return true; }
    using CHierarchyObject::CheckConditions;
    virtual bool CheckConditions();
    // Whether the action counts as game progress: its conditions' statuses decide, else its own answer.
    bool IsGameProgressionActionLow();
    // The nearest logic object above the action; empty when another widget or the root comes first.
    virtual std::shared_ptr<CLogicObject> FindOwner();
    // The referenced widget, or the owner when the reference is empty; a reference to an object that is
    // gone or not a widget gives nothing.
    std::shared_ptr<CWidget> GetTargetOrOwner(const reference_ptr<CWidget>& target);
    // The typed form: every reference that does not resolve to a T falls back to the owner, narrowed to T.
    template <class T>
    std::shared_ptr<T> GetTargetOrOwner(const reference_ptr<T>& target)
    {
        return DynamicCast<T>(GetTargetOrOwner(reference_ptr<CWidget>(target.lock())));
    }

    bool IsAllRequired() const { return (m_BoolFields & kAllConditionsBit) != 0; }
    void SetAllRequired(bool all)
    {
        SetBoolFields(all ? m_BoolFields | kAllConditionsBit : m_BoolFields & ~kAllConditionsBit);
    }

    // A refresh of the render state does not reach an action's conditions and nested actions, so the frames
    // may pass every action by.
    void RefreshRenderState() override {}
    const CHierarchyObject* RenderIdleReference() const override;
    bool IsOwnRenderIdle() override { return true; }
    // Nothing in an action is ever under the pointer: the search does not descend into its lists.
    std::shared_ptr<CHierarchyObject> HitTestChildren(const vec2& /*point*/, bool /*force*/,
                                                      bool& hit) override
    {
        hit = false;
        return nullptr;
    }

    // The dry run: one process-wide switch, main thread only.
    static void SetFakeFireMode(bool on);
    static bool IsFakeFireMode();
    static bool WasGameProgressionActionFired();
    static void ResetFakeFireState();
    // Counts one dry run of the delay since the last reset; false once it ran more than kMaxDelayDryRuns.
    static bool CountDelayDryRun(const std::shared_ptr<CDelayAction>& delay);

    // Switches the dry run on for its lifetime and gives back the mode it found, so a caller inside a dry
    // run cannot end the outer one.
    class CFakeFireScope
    {
    public:
        CFakeFireScope() : m_Previous(IsFakeFireMode()) { SetFakeFireMode(true); }
        ~CFakeFireScope() { SetFakeFireMode(m_Previous); }
        CFakeFireScope(const CFakeFireScope&) = delete;
        CFakeFireScope& operator=(const CFakeFireScope&) = delete;

    private:
        bool m_Previous;
    };

protected:
    virtual bool DoFireAction() { return false; }
    // The entries of this action's list field of that name in that group; empty when there is none.
    std::shared_ptr<CHierarchyObjectCollection> CollectList(const std::string& groupPath,
                                                            const std::string& name) const;
    // Fires each action of the list in order, skipping other entries and entries destroyed meanwhile.
    void FireList(const CHierarchyObjectCollection& entries);
    // Fires the actions of this action's list field of that name (no group), as actions that finish later
    // do with their follow-up list.
    void FireListField(const std::string& name) { FireList(*CollectList("", name)); }

private:
    bool FireWithinNesting();
};
} // namespace Tovra
