#pragma once
// Activate and deactivate actions: they switch their targets between the active and the inactive state,
// which each kind of target takes in its own way (a game object's own activation, an edit box's "Active",
// a hidden-object item's findable state, any other widget's input). With an empty list they act on the
// owner.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CWidget;

class CActivateAction : public CActionLogic
{
    TV_RTTI_CLASS(CActivateAction, CActionLogic)

public:
    void OnCreate(bool loading) override;
    bool IsGameProgressionAction() override;
    void AddTarget(const std::shared_ptr<CWidget>& target);

protected:
    bool DoFireAction() override;

private:
    std::vector<reference_ptr<CWidget>> m_Targets;
};

class CDeactivateAction : public CActionLogic
{
    TV_RTTI_CLASS(CDeactivateAction, CActionLogic)

public:
    void OnCreate(bool loading) override;
    bool IsGameProgressionAction() override;
    void AddTarget(const std::shared_ptr<CWidget>& target);

protected:
    bool DoFireAction() override;

private:
    std::vector<reference_ptr<CWidget>> m_Targets;
};

// The progression answer both share: a named game object or hidden-object item counts; with no names,
// an owner that is a game object counts.
bool IsActivationProgress(CActionLogic& action, const std::vector<reference_ptr<CWidget>>& targets);
} // namespace Tovra
