#pragma once
// An additional window the renderer can draw into. A hierarchy lists the render windows it is shown in; a
// top-level 2-D scene of that hierarchy then queues one render pass per window instead of the back buffer.

#include <memory>
#include <vector>

namespace Tovra
{
class CHierarchy;
class IGfxRenderWindow;

class CRenderWindow
{
public:
    virtual ~CRenderWindow();

    // Asks the renderer for a new window and binds it to the native handle; false without a renderer or when
    // the binding fails.
    bool Create(void* nativeWindow);
    std::shared_ptr<IGfxRenderWindow> GetGfxWindow() const { return m_Window; }

private:
    std::shared_ptr<IGfxRenderWindow> m_Window;
};

// The hierarchy's list of render windows (weak references); gone windows are dropped when it is read.
void AddHierarchyRenderWindow(const CHierarchy* hierarchy, const std::shared_ptr<CRenderWindow>& window);
void RemoveHierarchyRenderWindow(const CHierarchy* hierarchy, const std::shared_ptr<CRenderWindow>& window);
std::vector<std::shared_ptr<CRenderWindow>> GetHierarchyRenderWindows(const CHierarchy* hierarchy);
} // namespace Tovra
