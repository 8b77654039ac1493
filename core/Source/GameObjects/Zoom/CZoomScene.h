#pragma once
// The panel that shows close-ups over a location. Content authors build under it the nodes that receive the
// contents (zooms, mini-zooms, pop-ups), a frame, and the scenarios that animate the opening and closing;
// the scene writes the start and end values into the scenarios' keys, raises the triggers the scenarios are
// connected to ("OnShowFirst", "OnShowNext", "OnShowPopUp" ...) and waits for them to call "AfterShow",
// "AfterShowNext", "AfterShowPrev" and "AfterHide" back. Zooms stack: one opened over another parks the
// older one, and closing the newer brings it back. The first zoom may also zoom the location's scene towards
// the spot that opened it; the last one to close puts the view back.
//
// Every zoom scene that loaded is in one process-wide list in load order; the queries that other subsystems
// ask (is a zoom open, which content is shown) look at its first visible scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseScene2D;
class CFullscreenZoomSwitcher;
class CHierarchy;
class CKeyBaseFloat;
class CKeyVec2;
class IHierarchy;

class CZoomScene : public CPanel
{
    TV_RTTI_CLASS(CZoomScene, CPanel)

public:
    ~CZoomScene() override;

    // ---- The process-wide list and its queries
    // The list in load order; scenes that are gone are skipped.
    static std::vector<std::shared_ptr<CZoomScene>> GetZoomScenes();
    static size_t GetZoomSceneCount();
    // The first visible scene shows a visible content.
    static bool IsZoomOpen();
    static std::shared_ptr<CZoomScene> GetOpenZoomScene();
    static std::shared_ptr<CZoomContent> GetOpenZoomContent();
    // The zoom content holding the object is the open one, and it takes input.
    static bool IsInOpenZoom(const CHierarchyObject& object);
    // The first scene owned by the hierarchy (visible ones only when asked).
    static std::shared_ptr<CZoomScene> FindZoomSceneOfHierarchy(const IHierarchy* hierarchy, bool visibleOnly);
    static std::shared_ptr<CZoomScene> FindZoomSceneOfClass(const IHierarchy* hierarchy, bool visibleOnly)
    {
        return FindZoomSceneOfHierarchy(hierarchy, visibleOnly);
    }
    static std::shared_ptr<CZoomContent> GetOpenZoomContentOfHierarchy(const IHierarchy* hierarchy);

    // ---- Nodes and keys by the exact class of a content
    std::shared_ptr<CHierarchyObject> GetContentNode(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetPositionFirstKey(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetPositionLastKey(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetPositionLastKeyShow(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetPositionFirstKeyHide(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetScaleFirstKey(std::string_view contentClass) const;
    std::shared_ptr<CKeyVec2> GetScaleLastKey(std::string_view contentClass) const;
    std::shared_ptr<CKeyBaseFloat> GetRotationFirstKey(std::string_view contentClass) const;
    std::shared_ptr<CKeyBaseFloat> GetRotationLastKey(std::string_view contentClass) const;
    virtual std::shared_ptr<CHierarchyObject> GetMiniZoomNode() const;
    std::shared_ptr<CHierarchyObject> GetShowNextNode() const { return m_ShowNextNode.lock(); }
    std::shared_ptr<CHierarchyObject> GetPrevContentNode() const { return m_PrevContentNode.lock(); }

    // ---- Shown contents
    std::shared_ptr<CZoomContent> GetCurrentContent() const { return m_Current; }
    // The first visible zoom content under "Content Node", and the first visible mini-zoom under its node.
    std::shared_ptr<CZoomContent> GetShownZoomContent() const;
    std::shared_ptr<CZoomContent> GetShownMiniZoom() const;

    // ---- The show and hide cycle
    virtual void SetZoomContent(const std::shared_ptr<CZoomContent>& content);
    void Show() override;
    void Hide() override;
    virtual void AfterShow();
    virtual void AfterShowNext();
    virtual void AfterShowPrev();
    virtual void AfterHide();
    virtual void HideExpired();
    bool IsBusy() const { return m_Busy; }

    // ---- Other operations
    // Closes the current content; with popUpsOnly only a pop-up that is not forced to stay. True when it
    // started a close.
    bool ClosePopUps(bool popUpsOnly);
    bool Close(bool popUpsOnly) { return ClosePopUps(popUpsOnly); }
    // Every content of the scene's hierarchy that no other zoom scene holds comes under this scene, hidden.
    virtual void CollectContents();
    void AttachZoomContents() { CollectContents(); }
    // Every content the scene holds goes back to where it lived.
    virtual void ReturnContentsHome();
    // The frame that suits the current content: the zoom frame, or the mini hidden-object frame.
    virtual void UpdateFrame(bool isHOZoom);

    // ---- Fields the contents read
    std::shared_ptr<CHierarchyObject> GetFrame() const;
    std::shared_ptr<CHierarchyObject> GetMiniHOFrame() const;
    bool IsAllowCustomSizeZooms() const { return m_AllowCustomSizeZooms; }
    const vec2& GetDefaultZoomSize() const { return m_DefaultZoomSize; }
    bool WasVisible() const { return m_WasVisible; }
    bool IsHideAllOnLeave() const { return m_HideAllOnLeave; }
    // The location scene the first zoom zoomed into, empty when none.
    std::shared_ptr<CBaseScene2D> GetZoomedLocationScene() const { return m_ZoomedScene.lock(); }

    // The pop-up's scale at the start (or end) of its animation, from its source widget.
    vec2 GetPopUpScale(const CZoomContent& content, const SZoomShowParams& params, bool atStart) const;

    // ---- Overrides
    void OnLoad() override;
    void Destroy() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    // Clicks on the scene itself only with an empty hand, and only left or touch ones.
    void FireClickEvents(int32_t kind, const vec2& position) override;

protected:
    virtual void ShowFirst(const SZoomShowParams& params);
    virtual void HideLast();
    virtual void SetAnimationKeys(const SZoomShowParams& params);

private:
    // A fast-forward (or a scene set to close on leave) closes the open content once no transition runs.
    bool ShouldCloseOnFastForward() const;
    void RaiseTrigger(const char* name);
    void RaiseLoggedTrigger(const char* name);

    std::shared_ptr<CZoomContent> m_Current;
    bool m_Busy = false;
    bool m_PopUpsOnlyClose = false;
    bool m_WasVisible = false;
    std::weak_ptr<CBaseScene2D> m_ZoomedScene;
    // Left, top, right, bottom of that scene's view before the zoom.
    rect m_ZoomedSceneView{0.0f, 0.0f, 0.0f, 0.0f};

    reference_ptr<CHierarchyObject> m_ContentNode;
    reference_ptr<CHierarchyObject> m_PrevContentNode;
    reference_ptr<CHierarchyObject> m_ShowNextNode;
    reference_ptr<CHierarchyObject> m_MiniZoomNode;
    reference_ptr<CHierarchyObject> m_PopUpNode;
    reference_ptr<CHierarchyObject> m_PopUpParticleNode;
    reference_ptr<CHierarchyObject2D> m_AnimGroup;
    reference_ptr<CKeyVec2> m_ZoomPositionFirstKey;
    reference_ptr<CKeyVec2> m_ZoomPositionLastKey;
    reference_ptr<CKeyVec2> m_PopUpScaleFirstKey;
    reference_ptr<CKeyVec2> m_PopUpScaleLastKey;
    reference_ptr<CKeyVec2> m_PopUpPositionFirstKey;
    reference_ptr<CKeyVec2> m_PopUpPositionLastKey;
    reference_ptr<CKeyBaseFloat> m_PopUpRotationFirstKey;
    reference_ptr<CKeyBaseFloat> m_PopUpRotationLastKey;
    reference_ptr<CKeyVec2> m_MiniPositionFirstKey;
    reference_ptr<CKeyVec2> m_MiniPositionLastKey;
    reference_ptr<CKeyVec2> m_MiniPositionLastKeyShow;
    reference_ptr<CKeyVec2> m_MiniPositionFirstKeyHide;
    // Stored left, top, right, bottom.
    float m_MinLeft = 250.0f;
    float m_MinTop = 250.0f;
    float m_MaxRight = 774.0f;
    float m_MaxBottom = 518.0f;
    bool m_HideAllOnLeave = false;
    reference_ptr<CWidget> m_Frame;
    reference_ptr<CWidget> m_MiniHOFrame;
    float m_DefaultPopUpRotation = 0.5f;
    bool m_UseDefaultPopUpRotation = true;
    bool m_AllowCustomSizeZooms = false;
    vec2 m_DefaultZoomSize{640.0f, 480.0f};
    bool m_LocationZoomingEnabled = true;
    float m_MaxZoomPercentage = 130.0f;
    float m_MinZoomPercentage = 115.0f;
    float m_LocationZoomingTime = 0.5f;
    bool m_AllowDeformation = false;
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

// The logic of a full-screen zoom: its own expiry counter, counted down by actions inside the zoom, and the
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
    void DecExpiredCounter() { DecrementCounter(); }
    void FireExpiredIfLast();

private:
    reference_ptr<CFullscreenZoomSwitcher> m_Switcher;
    // Below 0 the zoom never expires.
    int32_t m_ExpiredCounter = -1;
};
} // namespace Tovra
