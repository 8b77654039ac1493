// A frame is never run from inside another: a step of the project's update that asks for a whole frame (as
// entering the background does) gets the running one.

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "ScenesTestSupport.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra::Test
{
namespace
{
class CFrameAsker : public CHierarchyObject
{
    TV_RTTI_CLASS(CFrameAsker, CHierarchyObject)

public:
    void AskForFrame()
    {
        ++m_Asked;
        if (std::shared_ptr<CProject> project = m_Project.lock())
        {
            project->UpdateProject(0.0);
            project->RenderProject();
        }
    }

    // What the host does when the game loses focus: the project shows its in-game menu and runs frames.
    void GoToBackground()
    {
        ++m_Asked;
        if (std::shared_ptr<CProject> project = m_Project.lock())
            project->EnterBackground(true);
    }

    std::weak_ptr<CProject> m_Project;
    int m_Asked = 0;
};
} // namespace

TV_RTTI_IMPLEMENT(CFrameAsker, 0)
bool CFrameAsker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("AskForFrame", &CFrameAsker::AskForFrame));
    type->AddFunction(CreateFunction("GoToBackground", &CFrameAsker::GoToBackground));
    return true;
}

TEST(ProjectFrame, AFrameAskedForInsideAFrameIsSkipped)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    auto asker = hierarchy->CreateObject<CFrameAsker>("Asker", nullptr);
    asker->m_Project = project;
    ASSERT_TRUE(project->ConnectTriggerTo("UpdateWorkingThread", asker.get(), "AskForFrame"));
    const uint64_t before = project->GetFramesUpdated();
    {
        CCapturedLog log;
        project->UpdateProject(0.05);
        EXPECT_EQ(asker->m_Asked, 1);
        EXPECT_EQ(project->GetFramesUpdated(), before + 1);
        // Both the nested update and the nested render were refused, each with a line of its own.
        EXPECT_GE(log.Lines().size(), 2u);
    }
    // Outside a frame the same requests run normally.
    asker->AskForFrame();
    EXPECT_EQ(project->GetFramesUpdated(), before + 2);
    project->DisconnectTriggerFrom("UpdateWorkingThread", asker.get(), "AskForFrame");
    hierarchy->Finalize();
}

TEST(ProjectFrame, EnteringTheBackgroundDuringAnUpdateRunsNoFrameInsideIt)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    auto asker = hierarchy->CreateObject<CFrameAsker>("Asker", nullptr);
    asker->m_Project = project;
    ASSERT_TRUE(project->ConnectTriggerTo("UpdateWorkingThread", asker.get(), "GoToBackground"));
    const uint64_t before = project->GetFramesUpdated();
    project->UpdateProject(0.05);
    EXPECT_EQ(asker->m_Asked, 1) << "the background entry ran once, not again from a nested frame";
    EXPECT_EQ(project->GetFramesUpdated(), before + 1);
    EXPECT_TRUE(project->IsInBackground());
    project->DisconnectTriggerFrom("UpdateWorkingThread", asker.get(), "GoToBackground");
    hierarchy->Finalize();
}
} // namespace Tovra::Test
