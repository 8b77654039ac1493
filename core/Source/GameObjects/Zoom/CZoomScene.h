#pragma once
// The zoom panel of a location and the zoom contents it shows. What the project needs of them: whether a
// zoom is open, hiding the open content, and closing the pop-up contents when the player leaves the map.
// Loading zoom files, flights and the zoom scene's own input come with the zoom subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHierarchy;
class CZoomScene;

class CZoomContent : public CWidget
{
    TV_RTTI_CLASS(CZoomContent, CWidget)

public:
    // The content is shown while it is visible.
    bool IsShown() const { return IsVisible(); }
    void SetHOZoomMode(bool on) { m_HOZoomMode = on; }
    bool IsHOZoomMode() const { return m_HOZoomMode; }

private:
    bool m_HOZoomMode = false;
};

// A zoom content shown as a pop-up over the location.
class CPopUpContent : public CZoomContent
{
    TV_RTTI_CLASS(CPopUpContent, CZoomContent)

public:
    // Hides every shown pop-up content of the zoom scene's subtree; the flag tells whether the map being
    // entered has a zoom scene of its own.
    static void CloseAll(const std::shared_ptr<CHierarchyObject>& zoomScene, bool targetHasOwnZoomScene);
};

class CZoomScene : public CWidget
{
    TV_RTTI_CLASS(CZoomScene, CWidget)

public:
    // The content of the first visible zoom scene of the hierarchy when that content is shown.
    static std::shared_ptr<CZoomContent> GetOpenZoomContent(const std::shared_ptr<CHierarchy>& hierarchy);
    static bool IsZoomOpen(const std::shared_ptr<CHierarchy>& hierarchy)
    {
        return GetOpenZoomContent(hierarchy) != nullptr;
    }
    // The content this scene shows now (its current zoom content), shown or not.
    std::shared_ptr<CZoomContent> GetCurrentContent() const { return m_Current.lock(); }
    void SetCurrentContent(const std::shared_ptr<CZoomContent>& content) { m_Current = content; }

private:
    std::weak_ptr<CZoomContent> m_Current;
};
} // namespace Tovra
