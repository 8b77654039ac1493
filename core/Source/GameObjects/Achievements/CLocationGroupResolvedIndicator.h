#pragma once
// A panel that shows whether a group of locations is finished: once a second it asks the hint system
// whether anything is left to do in the group that holds its own location, and when the answer changes it
// runs "OnActionsFound" or "OnNoActionsFound" (which typically show or hide a tick). Each direct child
// stands for one group; the hierarchy pointers below it name the group's locations.

#include <memory>
#include <vector>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHierarchy;
class CProject;
class CProject_Hierarchy;

class CLocationGroupResolvedIndicator : public CPanel
{
    TV_RTTI_CLASS(CLocationGroupResolvedIndicator, CPanel)

public:
    // True while the group is resolved (no hint found).
    bool GetIndicate() const { return m_Indicate; }
    size_t GetGroupCount() const { return m_Groups.size(); }

    void OnLoad() override;
    void Update(float frameTime) override;
    void Destroy() override;

private:
    // Whether the hint system finds a hint in any location of the first group that holds this location.
    bool FindActions() const;
    // The loaded hierarchy of a location; empty when it is not loaded.
    std::shared_ptr<CHierarchy> FindLocation(const CProject& project, const CProject_Hierarchy* node) const;

    bool m_Indicate = true;
    std::vector<std::vector<std::weak_ptr<CProject_Hierarchy>>> m_Groups;
    // Seconds to the next check; 0 at first, so the first update checks.
    float m_CheckTimer = 0.0f;
};
} // namespace Tovra
