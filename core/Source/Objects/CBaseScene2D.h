#pragma once
// A 2-D scene: the node that turns a subtree into something the player sees. It is a plain scene object (not
// a 2-D object itself) that owns a renderer scene for the drawables below it and a view onto its content: a
// rectangle in scene units stretched over the screen. It moves the view when content asks for a zoom, when
// the player drags or pinches, or when a carried object reaches a screen edge, and queues the render passes
// of its content once per frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Base/NiloEnums.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CZoomingRectangle;
class IGfxScene2D;
class IGfxRenderTexture;
class ISceneGestureQuestions;
struct SDragGestureEventInfo;
struct SGestureEventInfo;
struct SGrabGestureEventInfo;

// Below this aspect (width / height) a scene's view keeps the classic 4:3 aspect.
inline constexpr float kMinimumSceneAspect = 1.3333334f;

// Where and how far a scene's view may move.
struct SZoomArea
{
    rect m_Rect{0.0f, 0.0f, 1024.0f, 768.0f};
    bool m_AllowDeformation = true;
    bool m_AllowUserDragging = true;
    bool m_AllowUserZooming = true;
    vec2 m_StartPositionAlign{0.5f, 0.5f};
    // 0: the maximum zoom factor comes from the device; 1: from m_MaxZoomFactor.
    int32_t m_MaxZoomMode = 0;
    float m_MaxZoomFactor = 1.0f;

    float Width() const { return m_Rect.right - m_Rect.left; }
    float Height() const { return m_Rect.bottom - m_Rect.top; }
};

// Rectangle helpers of the view (left, top, right, bottom).
namespace SceneRect
{
inline float Width(const rect& r)
{
    return r.right - r.left;
}
inline float Height(const rect& r)
{
    return r.bottom - r.top;
}
rect FromCorners(const vec2& a, const vec2& b);
// Brings the rectangle to aspect ratio (width / height) by growing or shrinking one side; nothing while the
// aspect is within 0.01 of it (or within the tolerance).
rect FitAspect(const rect& r, float ratio, bool grow, const vec2& anchor, float tolerance = 0.01f);
rect FitAspectCentered(const rect& r, float ratio, bool grow, float tolerance);
rect ScaleAbout(const rect& r, float factor, const vec2& anchor);
rect ShiftToCover(const rect& r, const rect& other);
rect Union(const rect& a, const rect& b);
bool Contains(const rect& r, const vec2& point);
} // namespace SceneRect

// A scene object that drives the scene's edge scrolling itself while it runs (a flashlight highlight); the
// scene then skips its own.
class ISceneFlashlight
{
public:
    virtual ~ISceneFlashlight() = default;
    virtual bool IsFlashlightActive() const = 0;
};

class CBaseScene2D : public CHierarchyObject, public IHierarchyRenderSource
{
    TV_RTTI_CLASS(CBaseScene2D, CHierarchyObject)

public:
    // Edge-scroll direction bits.
    enum EEdgeScroll : uint8_t
    {
        kScrollLeft = 1,
        kScrollRight = 2,
        kScrollUp = 4,
        kScrollDown = 8,
    };

    CBaseScene2D();
    ~CBaseScene2D() override;

    // The project's native resolution (1024, 1280 or 1366 by 768), for objects that stand in no scene.
    static vec2 GetProjectNativeResolution();

    // ---- Added virtual operations
    virtual vec2 GetNativeResolution() const;
    virtual vec2 GetViewPosition() const { return m_ViewPosition; }
    virtual void SetViewPosition(const vec2& position);
    virtual vec2 GetViewSize() const { return m_ViewSize; }
    virtual void SetViewSize(const vec2& size);
    virtual vec2 GetZoomFactor() const;
    virtual void SetZoomFactor(const vec2& zoom);
    virtual SZoomArea GetDefaultZoomArea() const;
    virtual bool IsDeformationAllowed() const;

    // ---- Queries
    SZoomArea GetZoomArea() const;
    float GetMaxZoomFactor();
    vec2 GetAreaZoomFactor() const;
    float GetDeviceMaxZoomFactor();
    float GetAtlasDownscaleFactor();
    vec2 GetScreenSize() const;
    rect GetVisibleRect() const;
    vec2 ViewToScene(const vec2& point) const;
    vec2 SceneToView(const vec2& point) const;
    vec2 ViewVectorToScene(const vec2& vector) const;
    vec2 SceneVectorToView(const vec2& vector) const;
    bool IsScreenPointVisible(const vec2& point) const;
    std::shared_ptr<IGfxScene2D> GetGfxScene() const { return m_RenderScene; }
    bool IsZoomingBlocked() const { return m_ZoomingBlocked; }
    void SetZoomingBlocked(bool blocked) { m_ZoomingBlocked = blocked; }
    using CHierarchyObject::IsAnimating;
    bool IsAnimating() const { return m_Animating; }
    int32_t GetSceneType() const { return m_SceneType; }
    void SetSceneType(int32_t type) { m_SceneType = type; }
    void SetTextureDownscalePolicy(int32_t policy) { m_TextureDownscalePolicy = policy; }
    bool IsCustomZoomAreaActive() const { return m_CustomAreaActive; }

    // ---- View control; a duration of 0 or less applies the result at once
    bool AnimateView(const vec2& position, const vec2& size, float duration);
    void SetViewRect(const rect& r, float duration, bool clamp);
    void ZoomCenteredOn(const vec2& center, float duration, const vec2& zoom, bool clamp);
    void ZoomCenteredOn(const vec2& center, float duration, float zoom, bool clamp);
    void ZoomToMaxCenteredOn(const vec2& center, float duration);
    void ZoomToAnchor(float duration);
    rect GetZoomRectAtPoint(const vec2& point, float zoom, bool clamp);
    void ZoomAtPoint(const vec2& point, float duration, float zoom, bool clamp);
    void BringPointsIntoView(const vec2& p1, const vec2& p2, float duration);
    void BringPointsIntoView(const vec2& point, float duration)
    {
        BringPointsIntoView(point, point, duration);
    }
    void PanPointsIntoView(const vec2& p1, const vec2& p2, float duration);
    void PanPointsIntoView(const vec2& point, float duration) { PanPointsIntoView(point, point, duration); }
    void SetCustomZoomArea(const rect& area, float duration, bool allowDeformation);
    void ClearCustomZoomArea(float duration, bool apply);
    void SetExternalZoomingRectangle(const base_reference_ptr& reference, float duration);
    rect ClampViewRect(const rect& r, const vec2& anchor);

    // ---- Render texture
    void RequestRenderToTexture(int32_t downscale);
    int32_t GetRenderTextureDownscale() const { return m_RenderTextureDownscale; }
    void SetRenderTextureName(const std::string& name) { m_RenderTextureName = name; }
    const std::string& GetRenderTextureName() const { return m_RenderTextureName; }
    // The texture shared by every scene; empty until a scene asked for it.
    static std::shared_ptr<IGfxRenderTexture> GetSharedRenderTexture();
    // Releases the texture's device resources and empties the holder; also run when the engine root
    // finalises.
    static void ReleaseSharedRenderTexture();

    // ---- Gestures and edge scrolling
    // The input listener hooks, as the widgets input manager calls them; they pass on to the gesture
    // operations below.
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    // The target is the object the gesture carries (empty for a gesture on the scene itself). Drag, scene
    // drag and pinch records are drag records; a grab's is a grab record.
    void OnGestureStart(const std::shared_ptr<CHierarchyObject>& target, const SGestureEventInfo& gesture);
    void OnGestureUpdate(const std::shared_ptr<CHierarchyObject>& target, const SGestureEventInfo& gesture);
    void OnGestureEnd(const std::shared_ptr<CHierarchyObject>& target, const SGestureEventInfo& gesture);
    void OnGestureCancel(const std::shared_ptr<CHierarchyObject>& target, const SGestureEventInfo& gesture);
    bool IsUserDragAllowed();
    bool IsUserZoomAllowed();
    bool StartUserDrag(const std::shared_ptr<CHierarchyObject>& target);
    bool StartUserZoom(const std::shared_ptr<CHierarchyObject>& target, const SGestureEventInfo& gesture);
    void UpdateUserDrag(const std::shared_ptr<CHierarchyObject>& target, const SDragGestureEventInfo& drag);
    void UpdateUserZoom(const SDragGestureEventInfo& pinch);
    void StopEdgeScroll(const std::shared_ptr<CHierarchyObject>& target);
    void AddEdgeScrollOwner(const std::shared_ptr<CHierarchyObject>& owner);
    void RemoveEdgeScrollOwner(const std::shared_ptr<CHierarchyObject>& owner);
    void SetEdgeScrollFromPoint(const vec2& point);
    void ApplyEdgeScroll(float frameTime);
    // The flashlights of the scene, held weakly; adding one twice keeps one entry.
    void AddFlashlight(const std::shared_ptr<CHierarchyObject>& flashlight);
    void RemoveFlashlight(const CHierarchyObject* flashlight);
    size_t GetFlashlightCount() const { return m_Flashlights.size(); }
    // Whether a flashlight of the list runs now.
    bool IsFlashlightRunning() const;
    static SDragGestureEventInfo ConvertGrabToDrag(const SGrabGestureEventInfo& grab);
    uint8_t GetEdgeScrollRequest() const { return m_EdgeScroll; }
    vec2 GetEdgeScrollFactors() const { return m_EdgeScrollFactors; }
    bool IsUserDragActive() const { return m_UserDragActive; }
    bool IsUserZoomActive() const { return m_UserZoomActive; }
    bool IsBottomEdgeEnabled() const { return m_BottomEdgeEnabled; }
    // The gesture kinds a scene hears while its location is entered: drag, pinch and scene drag.
    static const std::set<int32_t>& GetListenedGestures();

    // ---- Kept for the hierarchy's render sources and older callers
    const matrix4& GetTransformation() override;
    void SetTransformation(const matrix4& transformation);
    std::shared_ptr<IGfxScene2D> GetRenderScene() const override { return m_RenderScene; }
    // Hands the scene to every drawable below.
    void SetRenderScene2D(const std::shared_ptr<IGfxScene2D>& scene);
    std::shared_ptr<CBaseScene2D> GetParentScene() const { return m_ParentScene.lock(); }

    // ---- Inherited operations
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void SetParent(CHierarchyObject* parent) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnLoad() override;

    static const char* const kMissingDeviceKey;

protected:
    void RecomputeTransformation();
    void MarkTransformationDirty();
    void AdvanceViewAnimation(float frameTime);
    void LinkToParentScene();
    void RelinkToParentScene();
    bool IsEditorHierarchy() const;
    // Applies a rectangle at once, clamped with anchor (0.5, 0.5).
    void ApplyClamped(const rect& r);
    void RegisterGestureListener();
    void UnregisterGestureListener();

    // Reflected fields.
    int32_t m_SceneType = SceneTypeLocation;
    int32_t m_TextureDownscalePolicy = 0;
    std::string m_RenderTextureName;
    int32_t m_RenderTextureDownscale = 1;
    reference_ptr<CZoomingRectangle> m_ExternalZoomingRectangle;

    bool m_RenderTextureRequest = false;
    std::shared_ptr<IGfxScene2D> m_RenderScene;
    vec2 m_ViewPosition{0.0f, 0.0f};
    vec2 m_ViewSize{1024.0f, 768.0f};
    matrix4 m_Transformation;
    bool m_TransformationDirty = true;
    bool m_Animating = false;
    float m_AnimationDuration = 0.0f;
    float m_AnimationElapsed = 0.0f;
    vec2 m_AnimationStartPosition{0.0f, 0.0f};
    vec2 m_AnimationStartSize{0.0f, 0.0f};
    vec2 m_AnimationTargetPosition{0.0f, 0.0f};
    vec2 m_AnimationTargetSize{0.0f, 0.0f};
    SZoomArea m_CustomZoomArea;
    bool m_ZoomingBlocked = false;
    uint8_t m_EdgeScroll = 0;
    bool m_UserZoomActive = false;
    bool m_UserDragActive = false;
    bool m_CustomAreaActive = false;
    std::vector<std::weak_ptr<CHierarchyObject>> m_EdgeScrollOwners;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Flashlights;
    vec2 m_EdgeScrollFactors{0.0f, 0.0f};
    bool m_BottomEdgeEnabled = false;
    rect m_PinchStartRect;
    vec2 m_PinchAnchor{0.0f, 0.0f};
    std::weak_ptr<CBaseScene2D> m_ParentScene;
    // The device (by name) each cached factor was read for.
    std::string m_AtlasDevice;
    float m_CachedAtlasFactor = -1.0f;
    std::string m_ZoomDevice;
    float m_CachedDeviceMaxZoom = 1.0f;
    bool m_ZoomDeviceCached = false;
};

// The record's gesture questions, or answers of "no" where no subsystem set them.
ISceneGestureQuestions& SceneGestureQuestions();

// The nearest ancestor of the object that is a 2-D scene; empty without one.
std::shared_ptr<CBaseScene2D> FindParentScene(const CHierarchyObject* object);
} // namespace Tovra
