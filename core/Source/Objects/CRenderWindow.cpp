/*
 * Keeps, for each hierarchy, a list of the extra windows it is drawn in, and ties such a window to
 * a native handle. The lists live in one static map and hold weak references, so whoever created a
 * window has to keep it alive. A window is listed by AddHierarchyRenderWindow but handed out only
 * once Create has succeeded.
 */
#include "core/Source/Objects/CRenderWindow.h"

#include <algorithm>
#include <map>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"

namespace Tovra
{
namespace
{
// The hierarchy pointer serves only as a map key and is not dereferenced here.
std::map<const CHierarchy*, std::vector<std::weak_ptr<CRenderWindow>>>& WindowLists()
{
    static std::map<const CHierarchy*, std::vector<std::weak_ptr<CRenderWindow>>> s_Lists;
    return s_Lists;
}
} // namespace

CRenderWindow::~CRenderWindow() = default;

bool CRenderWindow::Create(void* nativeWindow)
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer)
        return false;
    std::shared_ptr<IGfxRenderWindow> window = renderer->CreateRenderWindow();
    // No pass is queued for a window without a low-level side.
    if (!window || !window->SetWindowHandle(reinterpret_cast<intptr_t>(nativeWindow)) || !window->IsValid())
        return false;
    // Reached only after every check, so a failed Create leaves the window bound earlier in place.
    m_Window = window;
    return true;
}

void AddHierarchyRenderWindow(const CHierarchy* hierarchy, const std::shared_ptr<CRenderWindow>& window)
{
    if (hierarchy == nullptr || !window)
        return;
    // Removing first keeps a window from being listed twice; adding it again moves it to the end.
    RemoveHierarchyRenderWindow(hierarchy, window);
    WindowLists()[hierarchy].push_back(window);
}

void RemoveHierarchyRenderWindow(const CHierarchy* hierarchy, const std::shared_ptr<CRenderWindow>& window)
{
    auto found = WindowLists().find(hierarchy);
    if (found == WindowLists().end())
        return;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<CRenderWindow>& entry)
                              { return entry.expired() || entry.lock() == window; }),
               list.end());
    // The map keeps no empty lists.
    if (list.empty())
        WindowLists().erase(found);
}

std::vector<std::shared_ptr<CRenderWindow>> GetHierarchyRenderWindows(const CHierarchy* hierarchy)
{
    std::vector<std::shared_ptr<CRenderWindow>> result;
    auto found = WindowLists().find(hierarchy);
    if (found == WindowLists().end())
        return result;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::weak_ptr<CRenderWindow>& entry) { return entry.expired(); }),
               list.end());
    for (const auto& entry : list)
    {
        // A window whose Create has not succeeded is skipped here but stays listed.
        if (std::shared_ptr<CRenderWindow> window = entry.lock(); window && window->GetGfxWindow())
            result.push_back(window);
    }
    if (list.empty())
        WindowLists().erase(found);
    return result;
}
} // namespace Tovra
