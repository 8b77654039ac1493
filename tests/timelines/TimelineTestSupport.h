#pragma once
// Shared pieces of the timeline tests: an engine for the whole program, a target object with one field of
// every animated type, an action that records which event ran it, and builders for scenarios and tracks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// What the recording classes saw, in order.
std::vector<std::string>& Journal();

// Writes "<name>@<event>" to the journal.
class CRecordAction : public CActionLogic
{
    TV_RTTI_CLASS(CRecordAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

// A target with one reflected field per animated value type; every change it is told of is counted.
class CTimelineTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CTimelineTarget, CHierarchyObject)

public:
    void OnPropertyChange(const CClassField* field) override;
    // Reflected functions that record their calls (trigger connections).
    void Ended() { Journal().push_back(GetName() + ".Ended"); }
    void Looped() { Journal().push_back(GetName() + ".Looped"); }
    void Finished() { Journal().push_back(GetName() + ".Finished"); }
    void Ticked() { Journal().push_back(GetName() + ".Ticked"); }

    float m_Width = -1.0f;
    vec2 m_Offset{};
    vec3 m_Depth{};
    color m_Tint{};
    bool m_Lit = false;
    int32_t m_Count = 0;
    std::string m_Label;
    quaternion m_Turn{};
    int m_Changes = 0;
    // Runs after each change it is told of (a target that edits the scene from its notification).
    std::function<void()> m_AfterChange;
};

using CLaterProject = CDeferringProject;

struct STimelineHierarchy : SHierarchyHolder
{
    explicit STimelineHierarchy(const std::string& name = "h") : SHierarchyHolder(name) {}

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // A track on the target's property under the scenario.
    std::shared_ptr<CTrack> MakeTrack(const std::shared_ptr<CScenario>& scenario,
                                      const std::shared_ptr<CHierarchyObject>& target, const std::string& property,
                                      const std::string& name = "Track");
    // A float key (CKeyFloat) at the time with the value and mode.
    std::shared_ptr<CKeyFloat> AddFloatKey(const std::shared_ptr<CTrack>& track, float time, float value,
                                           int32_t mode = kBlendLinear);
    // An action of the class in the object's event list of that name.
    std::shared_ptr<CRecordAction> AddAction(const std::shared_ptr<CHierarchyObject>& owner, const std::string& list,
                                             const std::string& name);
};

// Sets a field through its property, as content and the console do.
void SetField(const std::shared_ptr<CRttiClass>& object, const std::string& name, const std::string& text);
} // namespace Tovra::Test
