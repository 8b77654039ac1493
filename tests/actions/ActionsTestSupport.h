#pragma once
// Shared pieces of the action tests (each program starts its own services: the game's, or a root where the
// menu actions' play button loads a project): a hierarchy whose objects are made by class, an event holder
// with the lists the tests fire, a probe action that records its firings, and a condition whose answer and
// game-progression status a test sets.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// A widget with the event lists the tests fire.
class CActionsEventHolder : public CWidget
{
    TV_RTTI_CLASS(CActionsEventHolder, CWidget)
};

// Records each firing: the event in progress and whether it ran as a dry run. Answers m_Answer; counts as
// game progress when m_Progress is set.
class CActionsProbe : public CActionLogic
{
    TV_RTTI_CLASS(CActionsProbe, CActionLogic)

public:
    bool IsGameProgressionAction() override { return m_Progress; }
    bool DoFakeFireAction() override
    {
        ++m_DryRuns;
        return m_Answer;
    }

    bool m_Answer = true;
    bool m_Progress = false;
    int m_Fired = 0;
    int m_DryRuns = 0;
    std::vector<std::string> m_Events;

protected:
    bool DoFireAction() override
    {
        ++m_Fired;
        m_Events.push_back(GetCurrentFiringEvent());
        return m_Answer;
    }
};

// Destroys its victim through the hierarchy when it fires, then counts it: a victim that is the action itself
// lives on only as long as its firing holds it.
class CActionsDestroyer : public CActionLogic
{
    TV_RTTI_CLASS(CActionsDestroyer, CActionLogic)

public:
    std::weak_ptr<CHierarchyObject> m_Victim;
    int m_Destroyed = 0;

protected:
    bool DoFireAction() override;
};

class CActionsCondition : public CCondition
{
    TV_RTTI_CLASS(CActionsCondition, CCondition)

public:
    bool CheckCondition() override { return m_Answer; }
    uint32_t GetGameProgressionStatus() override { return m_Status; }

    bool m_Answer = true;
    uint32_t m_Status = 0;
};

struct SActionsHierarchy : SHierarchyHolder
{
    SActionsHierarchy();
    explicit SActionsHierarchy(bool editor);

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // An entry of the owner's list: a child named "<list>_<name>".
    template <class T>
    std::shared_ptr<T> Add(const std::shared_ptr<CHierarchyObject>& owner, const std::string& list,
                           const std::string& name)
    {
        return Make<T>(list + "_" + name, owner);
    }
    std::shared_ptr<CActionsProbe> Probe(const std::shared_ptr<CHierarchyObject>& owner, const std::string& list,
                                         const std::string& name = "Probe")
    {
        return Add<CActionsProbe>(owner, list, name);
    }
    // Loads map XML (objects under a root) into the hierarchy.
    void Load(const std::string& objects);
};

// Map XML as content writes it.
std::string Prop(const std::string& name, const std::string& value);
std::string Obj(const std::string& name, const std::string& className, const std::string& properties,
                const std::string& children = {});
std::string GuidText(const CRttiClass& object);

// Ends any dry run a test left behind and clears its state.
struct SDryRunReset
{
    SDryRunReset() { Reset(); }
    ~SDryRunReset() { Reset(); }
    static void Reset()
    {
        CActionLogic::SetFakeFireMode(false);
        CActionLogic::ResetFakeFireState();
    }
};
} // namespace Tovra::Test

namespace Tovra::Test
{
// A target of the call and value actions: a function without arguments, one taking an argument, and the
// value receiver.
class CActionsCallee : public CHierarchyObject
{
    TV_RTTI_CLASS(CActionsCallee, CHierarchyObject)

public:
    void Ping() { m_Log += "Ping;"; }
    void Take(int32_t value) { m_Log += "Take" + std::to_string(value) + ";"; }
    void ReceiveCustomValue(const std::string& value) { m_Log += "Value(" + value + ");"; }

    std::string m_Log;
};
} // namespace Tovra::Test
