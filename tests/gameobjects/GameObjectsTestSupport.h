#pragma once
// Shared pieces of the game-object tests: one started engine for the program, a hierarchy with a project
// that records the mechanics sounds played, and the event probes: a timer started by a CStartTimerAction in
// an event list, whose "OnStart" calls the timer's "log", so the log tells which events fired in what order.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SoundsProject.h"

namespace Tovra::Test
{
struct SGameHierarchy : SHierarchyHolder
{
    explicit SGameHierarchy(bool editor = false);

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // A CStartTimerAction in the owner's event list whose timer (made under the root, named after the
    // event) logs "Log for object '<event>':" when it starts.
    void ProbeEvent(const std::shared_ptr<CHierarchyObject>& owner, const std::string& event);
    // Connects every probe timer's "OnStart" to its "log" again (after a load).
    void ReconnectProbes();

    std::shared_ptr<CSoundsProject> m_Project = std::make_shared<CSoundsProject>();
    std::vector<std::string> m_Probes;
};

// Map XML as content writes it: a property, an object with its properties and children, and a map of
// objects under a root (inside a 2-D scene when asked, where drawables load their textures).
std::string Prop(const std::string& name, const std::string& value);
std::string Obj(const std::string& name, const std::string& className, const std::string& properties,
                const std::string& children = {});
void LoadMap(SGameHierarchy& h, const std::string& objects, bool inScene = false);

// The events in the order their probes logged them.
std::vector<std::string> FiredEvents(const CCapturedLog& log);

// An action that counts its firings (the entries of event lists in these tests).
void AddCountingAction(SGameHierarchy& h, const std::shared_ptr<CHierarchyObject>& owner, const std::string& event);
int CountedFirings(const std::string& event);
void ResetCountedFirings();

// The name of the cursor the cursor service shows at the level (a placeholder without the service).
std::string CursorAt(int32_t level);
} // namespace Tovra::Test
