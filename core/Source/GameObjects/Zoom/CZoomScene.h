#pragma once
// The zoom panel of a location and the zoom contents it shows. What the project needs of them: whether a
// zoom is open, hiding the open content, closing the pop-up contents when the player leaves the map, the
// group that holds one loaded zoom file, and gathering a hierarchy's zoom contents onto its zoom scene.
// Flights and the zoom scene's own input come with the zoom subsystem.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CFullscreenZoomSwitcher;
class CHierarchy;
class CZoomScene;

class CZoomContent : public CWidget
{
    TV_RTTI_CLASS(CZoomContent, CWidget)

public:
    // The content is shown while it is visible.
    bool IsShown() const { return IsVisible(); }
    // Whether the player can act in the content now.
    bool IsInteractive() const { return IsVisible() && IsInputEnabled() && IsEnabled(); }
    // Visible while assumed shown, else as any widget.
    bool IsVisible() const override { return m_AssumeShown || CWidget::IsVisible(); }
    bool IsAssumeShown() const { return m_AssumeShown; }
    void SetAssumeShown(bool assumed) { m_AssumeShown = assumed; }
    // Finished once "Expired Counter" is exactly 0.
    bool IsFinished() const { return m_ExpiredCounter == 0; }
    void SetExpiredCounter(int32_t counter) { m_ExpiredCounter = counter; }
    int32_t GetExpiredCounter() const { return m_ExpiredCounter; }
    // One step towards expiry: at 0 the content hides and fires "OnExpired"; a counter already at 0 or
    // below stays.
    virtual void DecExpiredCounter();
    // Fires "OnExpired" when the next decrement would expire the content; changes nothing.
    virtual void FireExpiredIfLast();
    // The "Shown" flag.
    bool WasShown() const { return m_Shown; }
    void SetShown(bool shown) { m_Shown = shown; }
    void SetHOZoomMode(bool on) { m_HOZoomMode = on; }
    bool IsHOZoomMode() const { return m_HOZoomMode; }

private:
    bool m_HOZoomMode = false;
    int32_t m_ExpiredCounter = 1;
    bool m_Shown = false;
    bool m_AssumeShown = false;
};

// The logic of a fullscreen zoom: its own expiry counter, counted down by actions inside the zoom, and the
// switcher that leads into the zoom.
class CFullscreenZoomLogic : public CHierarchyObject
{
    TV_RTTI_CLASS(CFullscreenZoomLogic, CHierarchyObject)

public:
    int32_t GetExpiredCounter() const { return m_ExpiredCounter; }
    void SetExpiredCounter(int32_t counter) { m_ExpiredCounter = counter; }
    std::shared_ptr<CFullscreenZoomSwitcher> GetSwitcher() const;
    void SetSwitcher(const std::shared_ptr<CFullscreenZoomSwitcher>& switcher);
    // One step towards expiry: at 0 the logic fires "OnExpired", its switcher takes no more input and the
    // first back switcher of the hierarchy leaves the zoom; a counter already at 0 or below stays.
    void DecrementCounter();
    void FireExpiredIfLast();

private:
    reference_ptr<CFullscreenZoomSwitcher> m_Switcher;
    // Below 0 the zoom never expires.
    int32_t m_ExpiredCounter = -1;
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

// The object one zoom file is loaded under; "Filename" names that file.
class CZoomGroup : public CHierarchyObject
{
    TV_RTTI_CLASS(CZoomGroup, CHierarchyObject)

public:
    const std::string& GetFileName() const { return m_FileName; }
    void SetFileName(const std::string& fileName) { m_FileName = fileName; }

private:
    std::string m_FileName;
};

class CZoomScene : public CWidget
{
    TV_RTTI_CLASS(CZoomScene, CWidget)

public:
    // Gathers the zoom contents of this scene's hierarchy, hidden, as the contents this scene opens.
    void AttachZoomContents();
    size_t GetAttachedContentCount() const { return m_Attached.size(); }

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
    std::vector<std::weak_ptr<CZoomContent>> m_Attached;
};
} // namespace Tovra
