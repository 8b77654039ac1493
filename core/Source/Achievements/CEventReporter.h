#pragma once
// Reports of game events; created empty at start-up and handed the project once it is loaded. Until the
// reports exist it only keeps the project.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"

namespace Tovra
{
class CProject;

class CEventReporter : public IEventReporter
{
public:
    void SetProject(const std::shared_ptr<CProject>& project) { m_Project = project; }
    std::shared_ptr<CProject> GetProject() const { return m_Project.lock(); }
    // The player's first touch of the run; the feature pack's event tracking would hear of it, and the
    // desktop build has none, so it is only counted.
    void NotifyFirstTouch() override { ++m_FirstTouchNotices; }
    int GetFirstTouchNotices() const { return m_FirstTouchNotices; }
    // A named game event with its detail (an object's path); kept as the last one until the reports exist.
    void ReportEvent(const std::string& event, const std::string& detail) override
    {
        m_LastEvent = event;
        m_LastDetail = detail;
    }
    const std::string& GetLastEvent() const { return m_LastEvent; }
    const std::string& GetLastDetail() const { return m_LastDetail; }

private:
    // Weak: the reporter must not keep a closed project alive.
    std::weak_ptr<CProject> m_Project;
    int m_FirstTouchNotices = 0;
    std::string m_LastEvent;
    std::string m_LastDetail;
};
} // namespace Tovra
