#pragma once
// Shared pieces of the hierarchy tests: a started engine root for the whole program and a few
// reflected classes that record what the hierarchy does to them.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// What the recording classes saw, in order.
std::vector<std::string>& Journal();

// A scene of the holder's hierarchy whose view moves what it holds by offset.
std::shared_ptr<CBaseScene2D> MakeSceneWithView(SHierarchyHolder& holder, const char* name, const vec2& offset);

// An action that writes "<name>" to the journal and answers its configured result.
class CJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CJournalAction, CActionLogic)
public:
    bool m_Result = true;
    // Fires this object's event of that name when it runs (nested events).
    std::string m_NestedEvent;
    std::shared_ptr<CHierarchyObject> m_NestedOwner;

protected:
    bool DoFireAction() override;
};

class CFixedCondition : public CCondition
{
    TV_RTTI_CLASS(CFixedCondition, CCondition)
public:
    bool m_Fulfilled = false;
    bool CheckCondition() override { return m_Fulfilled; }
};

// A scene object with the event list "OnUse", the condition list "Checks" and reflected functions that
// write to the journal; it also records the location and resource calls it receives.
class CJournalObject : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CJournalObject, CHierarchyObject2D)
public:
    void Tick()
    {
        Journal().push_back(GetName() + ".Tick");
        if (!m_RestartOnTick.empty())
            StartTimer(m_RestartOnTick, "Tick", 1.0f, true);
    }
    void Enter()
    {
        Journal().push_back(GetName() + ".Enter");
        if (!m_RestartOnEnter.empty())
            StartTimer(m_RestartOnEnter, "Tick", 1.0f, true);
    }
    void FirstEnter() { Journal().push_back(GetName() + ".FirstEnter"); }
    void Shown() { Journal().push_back(GetName() + ".Shown"); }
    void EnterLocation() override { Journal().push_back(GetName() + ".EnterLocation"); }
    void LeaveLocation() override { Journal().push_back(GetName() + ".LeaveLocation"); }
    void LoadResources() override { Journal().push_back(GetName() + ".LoadResources"); }
    void OnLoadResources() override { Journal().push_back(GetName() + ".OnLoadResources"); }
    void UnloadResources() override { Journal().push_back(GetName() + ".UnloadResources"); }
    bool SkipsResourceLoading() const override { return m_Skips; }
    void Update(float frameTime) override;

    bool m_Skips = false;
    // Asks for its own destruction (or another's) from inside its update.
    bool m_DestroySelfOnUpdate = false;
    std::shared_ptr<CHierarchyObject> m_DestroyOnUpdate;
    // Creates a sibling named so from inside its update.
    std::string m_CreateOnUpdate;
    // The timer that "Tick" starts again, calling itself a second later, when a timer calls it.
    std::string m_RestartOnTick;
    // The timer that "Enter" starts again, calling "Tick" a second later.
    std::string m_RestartOnEnter;
};

// An object that animates for a fixed time and finishes at once on fast-forward; it may start a second
// animation when the first ends, or never stop.
class CAnimatingObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CAnimatingObject, CHierarchyObject)
public:
    bool IsAnimating(float& remaining) override;
    void FastForward() override;

    bool m_Animating = false;
    float m_Remaining = 0.0f;
    float m_Next = 0.0f;
    bool m_Endless = false;
    // Destroyed, or made under this object's parent, the first time the object is asked.
    std::weak_ptr<CHierarchyObject> m_DestroyWhenAsked;
    std::string m_CreateWhenAsked;
};

// A project that records what the hierarchy tells it and queues deferred destructions.
class CRecordingProject : public CDeferringProject
{
public:
    void OnDialogShown(bool first) override { m_Events.push_back(first ? "shown:first" : "shown"); }
    void OnDialogHidden(bool noneLeft) override { m_Events.push_back(noneLeft ? "hidden:none" : "hidden"); }

    std::vector<std::string> m_Events;
};

// Creates a named object of the class (a journal object unless told otherwise) under the parent.
template <class T = CJournalObject>
std::shared_ptr<T> Make(CHierarchy& hierarchy, const std::string& name,
                        const std::shared_ptr<CHierarchyObject>& parent)
{
    return std::static_pointer_cast<T>(hierarchy.CreateObject(name, T::GetStaticTypeInfo(), parent));
}
} // namespace Tovra::Test
