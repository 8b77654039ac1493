/*
 * Answers scene code's requests for the renderer, input, cursor and project settings out of the
 * one SceneServices record. A service set for the scene itself wins; otherwise the engine's own is
 * used, provided an environment is set, and failing that the result is null. Project settings fall
 * back to fixed values instead, so their callers need no null check.
 */
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
std::shared_ptr<IGfx2DRenderer> GetGfx2DRenderer()
{
    const SSceneServices& services = SceneServices();
    if (services.m_Gfx2DRenderer)
        return services.m_Gfx2DRenderer;
    // Still null when the environment is set but has no renderer, so callers have to test the
    // result either way.
    return services.m_Environment != nullptr ? services.m_Renderer : nullptr;
}

// Same choice as GetGfx2DRenderer without touching the reference count. The pointer is borrowed:
// use it at once and do not store it, since it keeps nothing alive.
IGfx2DRenderer* GetGfx2DRendererPtr()
{
    const SSceneServices& services = SceneServices();
    if (services.m_Gfx2DRenderer)
        return services.m_Gfx2DRenderer.get();
    return services.m_Environment != nullptr ? services.m_Renderer.get() : nullptr;
}

std::shared_ptr<IHierarchyInput> GetHierarchyInput()
{
    const SSceneServices& services = SceneServices();
    if (services.m_HierarchyInput)
        return services.m_HierarchyInput;
    return services.m_Environment != nullptr ? services.m_Input : nullptr;
}

IHierarchyInput* GetHierarchyInputPtr()
{
    const SSceneServices& services = SceneServices();
    if (services.m_HierarchyInput)
        return services.m_HierarchyInput.get();
    return services.m_Environment != nullptr ? services.m_Input.get() : nullptr;
}

std::shared_ptr<IHierarchyCursor> GetHierarchyCursor()
{
    const SSceneServices& services = SceneServices();
    if (services.m_HierarchyCursor)
        return services.m_HierarchyCursor;
    // The cursor is cast at run time, so one that does not implement IHierarchyCursor gives null,
    // just as a missing cursor does.
    return services.m_Environment != nullptr ? std::dynamic_pointer_cast<IHierarchyCursor>(services.m_Cursor)
                                             : nullptr;
}

// A returned size belongs to the project, which outlives the call: whoever loaded it keeps it.
SScreenSize CurrentProjectNativeResolution()
{
    // The record holds the project weakly: lock gives empty once the project is gone, and the
    // fixed value is returned.
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    return project ? project->GetProjectNativeResolution() : IHierarchyProject::kNoProjectScreen;
}

const SScreenSize& CurrentProjectBaseScreenSize()
{
    std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock();
    // Both branches must stay lvalues of the same type. If GetBackBufferSize returned by value,
    // the conditional would make a temporary and this function would return a dangling reference.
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
