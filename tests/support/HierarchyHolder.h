#pragma once
// A hierarchy for a test, finalised when the holder goes, and a project that queues the objects handed to
// its deferred destruction until the test runs them, as the project's update does.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra
{
class IXMLNode;
class CRttiClass;
} // namespace Tovra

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

// The XML text parsed into a node, as a map file gives it to the hierarchy.
std::shared_ptr<IXMLNode> ParseXmlText(const std::string& text);

// The first object of that name in the hierarchy, as T; empty when there is none or it is of another class.
template <class T>
std::shared_ptr<T> FindObjectNamed(CHierarchy& hierarchy, const std::string& name)
{
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (object->GetName() == name)
            return std::dynamic_pointer_cast<T>(object);
    }
    return nullptr;
}

// Writes a field from its text through the object's property, as an edit in the editor does: the object
// hears of the change. A missing field or a refused text fails the test.
void EditFieldText(CRttiClass& object, const std::string& field, const std::string& value);
} // namespace Tovra::Test
