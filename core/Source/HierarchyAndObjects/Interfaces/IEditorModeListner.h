#pragma once
// What a content editor hears about changes in the scene trees. The engine root's dispatcher passes every
// report on to the registered listeners; in the game itself none registers.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class IProperty;

class IEditorModeListner
{
public:
    virtual ~IEditorModeListner() = default;

    // False while a report would reach no one (the game itself registers no editor): the scene then does not
    // build the report for every object it creates, moves or destroys.
    virtual bool IsListenedTo() const { return true; }

    virtual void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectAdded(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>& object,
                                         const std::shared_ptr<IProperty>& property) = 0;
    virtual void OnParentChanged(const std::shared_ptr<CHierarchyObject>& object,
                                 const std::shared_ptr<CHierarchyObject>& parent,
                                 const std::shared_ptr<CHierarchy>& hierarchy) = 0;
    virtual void OnObjectMovedUp(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectMovedDown(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void OnEditorMessage(int32_t kind, const std::string& title, const std::string& message) = 0;
};
} // namespace Tovra
