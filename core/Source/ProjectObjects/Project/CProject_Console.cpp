#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRttiCmdLine.h"

namespace Tovra
{
bool CProject::ExecuteConsoleCommand(const char* line)
{
    std::shared_ptr<CProject> project = GetInstance();
    if (!project)
        return false;
    return CRttiCmdLine::ExecuteCommand(line, project);
}
} // namespace Tovra
