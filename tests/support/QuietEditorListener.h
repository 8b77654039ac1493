#pragma once
// An editor that hears every report of the scene and does nothing with it, for tests to derive from and note
// only the reports they are about.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"

namespace Tovra::Test
{
class CQuietEditorModeListener : public IEditorModeListner
{
public:
    void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectAdded(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>&,
                                 const std::shared_ptr<IProperty>&) override
    {
    }
    void OnParentChanged(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&,
                         const std::shared_ptr<CHierarchy>&) override
    {
    }
    void OnObjectMovedUp(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectMovedDown(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnEditorMessage(int32_t, const std::string&, const std::string&) override {}
};
} // namespace Tovra::Test
