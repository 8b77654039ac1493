#pragma once
// What a zoom scene shows: a close-up (CZoomContent), a small inset (CMiniZoomContent) or a card
// (CPopUpContent). A content lives anywhere in the data, usually beside the switcher that opens it; a zoom
// scene takes it under the node that suits its kind, animates it in and out, and gives it back home. A
// content may expire: each decrement of "Expired Counter" brings it nearer, and at 0 the zoom closes by
// itself, fires "OnExpired" and never opens again.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CHierarchyObject2D;
class CZoomScene;

// The opening parameters of one show: the content fills them, the source widget adds its share, the scene
// copies them for the animation keys and the closing.
struct SZoomShowParams
{
    // The widget that asked to show the content (a switcher), or empty.
    std::weak_ptr<CWidget> source;
    bool filled = false;
    vec2 startPosition{512.0f, 384.0f};
    bool hasTargetPosition = false;
    // Where the content rests when open and returns when closing.
    vec2 targetPosition{0.0f, 0.0f};
    bool scaleFromSourceOnShow = false;
    // customSize replaces the source's width and height.
    bool useCustomSize = false;
    vec2 customSize{0.0f, 0.0f};
    bool scaleToSourceOnHide = false;
    bool hasRotation = false;
    // Degrees: the pop-up's start rotation.
    float rotation = 0.0f;
    bool hideSource = false;
    bool showSourceAfterHide = false;
    bool showParticles = false;
    bool isHOZoom = false;

    // Every field from hasTargetPosition on back to its default.
    void ResetShowFields();
};

class CZoomContent : public CLogicObject
{
    TV_RTTI_CLASS(CZoomContent, CLogicObject)

public:
    // Bit of the flag-field word behind "Shown" (saved with the game).
    static constexpr uint32_t kShownBit = 0x1000;

    CZoomContent();

    // ---- Showing and hiding
    // Opens the content in its zoom scene with the object that asks as the source (may be empty).
    virtual void ShowFrom(const std::shared_ptr<CHierarchyObject>& source);
    void Show() override { ShowFrom(nullptr); }
    // Closes the content's zoom when this content is the one its scene shows.
    void Hide() override;
    // Moved under the scene's node for its kind, invisible; the first call remembers where it lived.
    virtual void AddToZoomScene(const std::shared_ptr<CZoomScene>& scene);
    // Back under the node it lived in before its first AddToZoomScene.
    virtual void ReturnHome();
    virtual void PlayHideSound();
    void PlayShowSound();

    // ---- Expiry
    virtual bool IsExpired() const { return m_ExpiredCounter == 0; }
    bool IsFinished() const { return IsExpired(); }
    // One step towards expiry: at 0 the zoom closes and "OnExpired" fires; a counter at 0 or below stays.
    virtual void DecExpiredCounter();
    // The dry run of the decrement: "OnExpired" when the counter is exactly 1, and nothing changes.
    virtual void FireExpiredIfLast();
    void SetExpiredCounter(int32_t counter) { m_ExpiredCounter = counter; }
    int32_t GetExpiredCounter() const { return m_ExpiredCounter; }

    // ---- Zoom notifications
    // The logic objects inside hear that the zoom is shown (or hidden); then the running hidden-object
    // inventory, which lays its lists out again.
    virtual void OnZoomShown();
    virtual void OnZoomHiding();
    void OnZoomHidden() override;

    // ---- Queries
    bool WasShown() const { return (m_BoolFields & kShownBit) != 0; }
    void SetShown(bool shown);
    // While set the content counts as visible, enabled and taking input whatever its real state, so that
    // the hint search can judge the objects of a closed zoom.
    void SetAssumeShown(bool assumed) { m_AssumeShown = assumed; }
    bool IsAssumedShown() const { return m_AssumeShown; }
    bool IsAssumeShown() const { return m_AssumeShown; }
    bool IsVisible() const override;
    bool IsEnabled() const override;
    bool IsInputEnabled() const override;
    bool IsInteractive() const override { return IsVisible(); }
    bool IsShown() const { return IsVisible(); }
    // A child of the content is a hidden-object instance.
    bool ContainsHOInstance() const;
    // The button a hint points at to close the open zoom.
    virtual std::shared_ptr<CHierarchyObject2D> FindCloseButton() const;

    const SZoomShowParams& GetShowParams() const { return m_ShowParams; }
    SZoomShowParams& GetShowParams() { return m_ShowParams; }
    std::shared_ptr<CHierarchyObject> GetHomeNode() const { return m_HomeNode.lock(); }
    const vec2& GetPositionOffset() const { return m_PositionOffset; }
    bool IsShared() const { return m_Shared; }
    bool IsHOZoomMode() const { return m_HOZoom; }
    void SetHOZoomMode(bool on);
    bool UsesCustomFrame() const { return m_UseCustomFrame; }
    const std::string& GetShowSound() const { return m_ShowSound; }
    const std::string& GetHideSound() const { return m_HideSound; }

    void OnCreate(bool loading) override;

    // The nearest ancestor whose class is exactly "CZoomScene"; empty when none.
    std::shared_ptr<CZoomScene> FindOwningZoomScene() const;

protected:
    // The first visible image button below the object (of "CImageButton", else of the button class).
    static std::shared_ptr<CHierarchyObject2D> FindVisibleImageButton(const std::shared_ptr<CHierarchyObject>& root);

    std::string m_ShowSound = "Zoom_in";
    std::string m_HideSound = "Zoom_out";

private:
    // Below 0 the content never expires.
    int32_t m_ExpiredCounter = -1;
    bool m_AssumeShown = false;
    reference_ptr<CHierarchyObject> m_HomeNode;
    vec2 m_PositionOffset{0.0f, 0.0f};
    bool m_Shared = false;
    bool m_HOZoom = false;
    bool m_UseCustomFrame = false;
    SZoomShowParams m_ShowParams;
};

class CMiniZoomContent : public CZoomContent
{
    TV_RTTI_CLASS(CMiniZoomContent, CZoomContent)

public:
    std::shared_ptr<CHierarchyObject2D> FindCloseButton() const override;
};

// A card over the location, with sounds of its own; it keeps its pictures loaded only while it is seen.
class CPopUpContent : public CZoomContent
{
    TV_RTTI_CLASS(CPopUpContent, CZoomContent)

public:
    CPopUpContent();
    std::shared_ptr<CHierarchyObject2D> FindCloseButton() const override;
    void LoadResources() override;
    void OnVisibilityChange() override;

    // Closes what the zoom scene shows when the player leaves the map: everything, or only a pop-up when the
    // map being entered has a zoom scene of its own.
    static void CloseAll(const std::shared_ptr<CHierarchyObject>& zoomScene, bool ownZoom);

private:
    bool m_ResourcesLoaded = false;
};
} // namespace Tovra
