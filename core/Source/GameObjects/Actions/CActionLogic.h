#pragma once
// One scripted action, placed under an object in one of its event lists. Firing tests the action's
// "Conditions" first; during a dry run (fake-fire mode) it only finds out whether a game-progression action
// would fire. The action kinds, the typed target search and the delay actions' dry-run counts come with the
// actions subsystem.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CLogicObject;

class CActionLogic : public CHierarchyObject
{
    TV_RTTI_CLASS(CActionLogic, CHierarchyObject)

public:
    // A bit of the flag-field word, saved whole by the object stream: the mask is file format.
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    CActionLogic();

    // Fires the action after testing its conditions; false when they refuse, otherwise the dry run's or
    // DoFireAction's answer.
    virtual bool FireAction();
    virtual bool IsGameProgressionAction() { return false; }
    virtual bool DoFakeFireAction() { return true; }
    using CHierarchyObject::CheckConditions;
    virtual bool CheckConditions();
    // Whether the action counts as game progress: its conditions' statuses decide, else its own answer.
    bool IsGameProgressionActionLow();
    // The nearest logic object above the action; empty when another widget or the root comes first.
    virtual std::shared_ptr<CLogicObject> FindOwner();

    bool IsAllRequired() const { return (m_BoolFields & kAllConditionsBit) != 0; }
    void SetAllRequired(bool all)
    {
        SetBoolFields(all ? m_BoolFields | kAllConditionsBit : m_BoolFields & ~kAllConditionsBit);
    }

    // A refresh of the render state does not reach an action's conditions and nested actions.
    void RefreshRenderState() override {}

    // The dry run: one process-wide switch, main thread only.
    static void SetFakeFireMode(bool on);
    static bool IsFakeFireMode();
    static bool WasGameProgressionActionFired();
    static void ResetFakeFireState();

protected:
    virtual bool DoFireAction() { return false; }
};
} // namespace Tovra
