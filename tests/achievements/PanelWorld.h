#pragma once
// The achievement world (AchievementWorld.h) with a page widget for the panels that present its achievements,
// and a journal of the triggers the objects of a test raise.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CPanel.h"
#include "tests/achievements/AchievementWorld.h"

namespace Tovra::Test
{
struct SPanelWorld : SAchievementWorld
{
    SPanelWorld();

    // Makes a widget under the page (or the parent given).
    template <class T>
    std::shared_ptr<T> Widget(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return Make<T>(name, parent ? parent : m_Page);
    }
    // Writes a reference field to the target, as the editor does; an empty target clears it.
    static void Refer(CRttiClass& owner, const std::string& field, const std::shared_ptr<CRttiClass>& target);
    // Writes a list of references, as the editor does.
    static void ReferList(CRttiClass& owner, const std::string& field,
                          const std::vector<std::shared_ptr<CRttiClass>>& targets);
    // The journal gets "<object>.<trigger>" each time the object raises one of the triggers.
    void Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers);
    // The journal gets "<object>.<list>" each time the object runs that action list.
    void Listen(const std::shared_ptr<CHierarchyObject>& object, const std::string& list);
    int Recorded(const std::string& entry) const;

    std::shared_ptr<CPanel> m_Page;
};

std::vector<std::string>& PanelJournal();
} // namespace Tovra::Test
