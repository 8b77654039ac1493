#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
namespace
{
struct SOverrides
{
    std::shared_ptr<IGfx2DRenderer> m_Renderer;
    std::shared_ptr<IHierarchyInput> m_Input;
    std::shared_ptr<IHierarchyCursor> m_Cursor;
};

SOverrides& Overrides()
{
    static SOverrides s_Overrides;
    return s_Overrides;
}
} // namespace

std::shared_ptr<IGfx2DRenderer> GetGfx2DRenderer()
{
    if (Overrides().m_Renderer)
        return Overrides().m_Renderer;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment == nullptr)
        return {};
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    return std::dynamic_pointer_cast<IGfx2DRenderer>(renderer);
}

void SetGfx2DRendererOverride(const std::shared_ptr<IGfx2DRenderer>& renderer)
{
    Overrides().m_Renderer = renderer;
}

std::shared_ptr<IHierarchyInput> GetHierarchyInput()
{
    if (Overrides().m_Input)
        return Overrides().m_Input;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr ? std::dynamic_pointer_cast<IHierarchyInput>(SceneServices().m_Input)
                                  : nullptr;
}

std::shared_ptr<IHierarchyCursor> GetHierarchyCursor()
{
    if (Overrides().m_Cursor)
        return Overrides().m_Cursor;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr ? std::dynamic_pointer_cast<IHierarchyCursor>(SceneServices().m_Cursor)
                                  : nullptr;
}

void SetHierarchyInputOverride(const std::shared_ptr<IHierarchyInput>& input,
                               const std::shared_ptr<IHierarchyCursor>& cursor)
{
    Overrides().m_Input = input;
    Overrides().m_Cursor = cursor;
}

// A returned size belongs to the project, which outlives the call: whoever loaded it keeps it.
SScreenSize CurrentProjectNativeResolution()
{
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    return project ? project->GetProjectNativeResolution() : IHierarchyProject::kNoProjectScreen;
}

const SScreenSize& CurrentProjectBaseScreenSize()
{
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    return project ? project->GetBackBufferSize() : IHierarchyProject::kNoProjectScreen;
}

const SScreenSize& CurrentProjectWideScreenSize()
{
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    return project ? project->GetWidescreenSize() : IHierarchyProject::kNoProjectScreen;
}

float CurrentProjectScrollSpeed()
{
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    return project ? project->GetProjectScrollSpeed() : IHierarchyProject::kNoProjectScrollSpeed;
}
} // namespace Tovra
