#pragma once
// The travel map's tests: one started engine for the program, a hierarchy with a project that defers
// destruction, and an action that counts how often each event list fired it, in order.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
struct STravelHierarchy : SHierarchyHolder
{
    explicit STravelHierarchy(const std::string& name = "");
    // A hierarchy loaded only to declare its resources when declaring is set.
    explicit STravelHierarchy(bool declaring);

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // An action in the owner's event list that notes the list's name each time it fires.
    void NoteEvent(const std::shared_ptr<CHierarchyObject>& owner, const std::string& event);
};

// The object's identifier as a reference field takes it.
std::string RefOf(const CHierarchyObject& object);

// The event lists noted since the last clear, in the order they fired.
std::vector<std::string>& TravelEvents();
} // namespace Tovra::Test
