#pragma once
// A hierarchy for a test, finalised when the holder goes, and a project that queues the objects handed to
// its deferred destruction until the test runs them, as the project's update does.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra::Test
{
class CDeferringProject : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object) override { m_Later.push_back(object); }
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return true; }
    void RegisterMechanicsSound(const std::string&) override {}
    // Destroys the queued objects that are still alive, through their hierarchies.
    void RunLater();

    std::vector<std::weak_ptr<CHierarchyObject>> m_Later;
};

struct SHierarchyHolder
{
    explicit SHierarchyHolder(const std::string& name = "");
    // A text literal is a name (without this it would pick the bool constructor).
    explicit SHierarchyHolder(const char* name) : SHierarchyHolder(std::string(name)) {}
    // A hierarchy created for editing when `editor` is set.
    explicit SHierarchyHolder(bool editor);
    ~SHierarchyHolder();
    SHierarchyHolder(const SHierarchyHolder&) = delete;
    SHierarchyHolder& operator=(const SHierarchyHolder&) = delete;
    CHierarchy* operator->() const { return m_Hierarchy.get(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
};
} // namespace Tovra::Test
