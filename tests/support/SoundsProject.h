#pragma once
// A project for a test hierarchy that records the mechanics sounds its objects play and declare, and answers
// whether the game fast-forwards as the test sets it.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra::Test
{
class CSoundsProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return m_FastForward; }
    bool PlayGameSound(const std::string& name) override
    {
        m_Played.push_back(name);
        return true;
    }
    void RegisterMechanicsSound(const std::string& name) override { m_Registered.push_back(name); }

    bool m_FastForward = false;
    std::vector<std::string> m_Played;
    std::vector<std::string> m_Registered;
};
} // namespace Tovra::Test
