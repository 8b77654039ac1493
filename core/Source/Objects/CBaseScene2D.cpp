/*
 * Keeps the visible rectangle of a 2-D scene, turns it into the scene's transformation, and sends
 * the scene to its render targets each frame. Zoom and pan requests become a wanted rectangle,
 * which ClampViewRect fits to the active zoom area and AnimateView applies at once or over time.
 * View changes only mark the matrix dirty; Update advances the animation and rebuilds the matrix
 * last. RefreshRenderState builds the passes for the windows and for one render texture shared by
 * all scenes of the process. Nested scenes link their renderer scene to the enclosing one, which
 * then draws them, and this link has to follow each change of parent.
 */
#include "core/Source/Objects/CBaseScene2D.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ISceneGestureQuestions.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CRenderWindow.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseScene2D, 4)

const char* const CBaseScene2D::kMissingDeviceKey = "Missing device configuration key \"%s\".";

namespace
{
// Whether a factor read for the device of that name still holds; without a root no device is chosen.
bool IsReadForCurrentDevice(ISceneEnvironment* environment, const std::string& device)
{
    return environment != nullptr ? environment->IsCurrentDevice(device) : device.empty();
}

// One texture for the whole process, returned by reference so that callers can fill or empty the
// slot itself.
std::shared_ptr<IGfxRenderTexture>& SharedRenderTexture()
{
    static std::shared_ptr<IGfxRenderTexture> s_Texture;
    return s_Texture;
}

// Whether the engine root will release the shared texture when it finalises. Asked when the texture is
// made rather than once per process: the root forgets its callbacks once they ran, and tools and tests
// start several roots in one process.
bool g_ReleaseAtShutdownRegistered = false;

void ReleaseSharedRenderTextureAtShutdown()
{
    // Lets the next texture register the callback again with a later root.
    g_ReleaseAtShutdownRegistered = false;
    CBaseScene2D::ReleaseSharedRenderTexture();
}

void EnsureReleaseAtShutdown()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // Without an environment nothing is registered and the flag stays false, so the next texture
    // made tries again.
    if (g_ReleaseAtShutdownRegistered || environment == nullptr)
        return;
    g_ReleaseAtShutdownRegistered = true;
    environment->RegisterShutdownCallback(&ReleaseSharedRenderTextureAtShutdown);
}

// Appends the 2-D renderer scenes linked below the scene.
void CollectLinkedScenes2D(IGfxScene2D& scene, std::vector<std::shared_ptr<IGfxScene2D>>& out)
{
    std::vector<std::shared_ptr<IGfxScene>> linked;
    scene.CollectLinkedScenes(linked);
    for (const std::shared_ptr<IGfxScene>& entry : linked)
    {
        // Linked scenes that are not 2-D are left out.
        if (std::shared_ptr<IGfxScene2D> scene2D = std::dynamic_pointer_cast<IGfxScene2D>(entry))
            out.push_back(std::move(scene2D));
    }
}

vec2 ToVec(const SScreenSize& size)
{
    return vec2{static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

// Component-wise; `b` must have no zero component, since a float division by zero yields infinity
// or NaN that would spread through the view.
vec2 Divide(const vec2& a, const vec2& b)
{
    return vec2{a.x / b.x, a.y / b.y};
}

vec2 Multiply(const vec2& a, const vec2& b)
{
    return vec2{a.x * b.x, a.y * b.y};
}

// Without an environment the view may be controlled.
bool IsViewControlEnabled()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment == nullptr || environment->IsSceneZoomEnabled();
}
} // namespace

// ---- Rectangle helpers ---------------------------------------------------------------------------------

namespace SceneRect
{
// Accepts any two opposite corners and puts them in order.
rect FromCorners(const vec2& a, const vec2& b)
{
    return rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Gives the rectangle the width-to-height ratio by changing one side only. `grow` chooses whether
// the shorter side is extended or the longer one cut, and `anchor` is the relative point that
// stays in place. A 400x200 rectangle brought to 1.5 becomes 300x200 when shrinking and about
// 400x267 when growing; shrinking about the centre moves left in by 50 and right in by 50.
rect FitAspect(const rect& r, float ratio, bool grow, const vec2& anchor, float tolerance)
{
    rect out = r;
    const float w = Width(r);
    const float h = Height(r);
    // A flat rectangle has no ratio to correct and is returned as it is.
    if (h == 0.0f)
        return out;
    const float current = w / h;
    if (std::fabs(ratio - current) <= tolerance)
        return out;
    const bool wider = ratio > current;
    // Too narrow and growing, or too wide and shrinking: both are solved by the width, the other
    // two cases by the height.
    if (wider == grow)
    {
        // Change the width: grow it for a wider aspect, shrink it for a narrower one.
        const float newWidth = h * ratio;
        out.left = r.left - (newWidth - w) * anchor.x;
        out.right = out.left + newWidth;
    }
    else
    {
        const float newHeight = w / ratio;
        out.top = r.top - (newHeight - h) * anchor.y;
        out.bottom = out.top + newHeight;
    }
    return out;
}

rect FitAspectCentered(const rect& r, float ratio, bool grow, float tolerance)
{
    return FitAspect(r, ratio, grow, vec2{0.5f, 0.5f}, tolerance);
}

// Scales both sides while the anchor keeps its place: a width of 100 doubled about 0.25 moves left
// out by 25 and right out by 75.
rect ScaleAbout(const rect& r, float factor, const vec2& anchor)
{
    const float w = Width(r);
    const float h = Height(r);
    const float addW = w * factor - w;
    const float addH = h * factor - h;
    return rect{r.left - addW * anchor.x, r.top - addH * anchor.y, r.right + addW * (1.0f - anchor.x),
                r.bottom + addH * (1.0f - anchor.y)};
}

// Moves r without resizing it, by just enough to take in the other rectangle: 0..10 shifted to
// cover 15..18 becomes 8..18. If the other one is larger on an axis, both corrections add up and r
// cannot cover it.
rect ShiftToCover(const rect& r, const rect& other)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (other.right - r.right > 0.0f)
        dx += other.right - r.right;
    if (other.left - r.left < 0.0f)
        dx += other.left - r.left;
    if (other.bottom - r.bottom > 0.0f)
        dy += other.bottom - r.bottom;
    if (other.top - r.top < 0.0f)
        dy += other.top - r.top;
    return rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

rect Union(const rect& a, const rect& b)
{
    return rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Points on the edges count as inside.
bool Contains(const rect& r, const vec2& point)
{
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}
} // namespace SceneRect

std::shared_ptr<CBaseScene2D> FindParentScene(const CHierarchyObject* object)
{
    if (object == nullptr)
        return {};
    // The cast is not checked, so the scene an object reports must be a CBaseScene2D or empty.
    return std::static_pointer_cast<CBaseScene2D>(object->GetScene());
}

// Falls back to a default object when no service is set, so callers never have to test for null.
ISceneGestureQuestions& SceneGestureQuestions()
{
    static ISceneGestureQuestions s_NoSubsystems;
    ISceneGestureQuestions* questions = SceneServices().m_GestureQuestions;
    return questions != nullptr ? *questions : s_NoSubsystems;
}

CBaseScene2D::CBaseScene2D() = default;

CBaseScene2D::~CBaseScene2D() = default;

bool CBaseScene2D::IsEditorHierarchy() const
{
    // A scene outside a hierarchy counts as not being in the editor.
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// ---- View ----------------------------------------------------------------------------------------------

vec2 CBaseScene2D::GetProjectNativeResolution()
{
    return ToVec(CurrentProjectNativeResolution());
}

vec2 CBaseScene2D::GetNativeResolution() const
{
    return GetProjectNativeResolution();
}

vec2 CBaseScene2D::GetScreenSize() const
{
    if (GetProject())
    {
        const SScreenSize& base = CurrentProjectBaseScreenSize();
        // Before the project has computed its sizes they are zero; the native size stands in.
        if (base.m_Width > 0 && base.m_Height > 0)
            return ToVec(base);
    }
    return GetNativeResolution();
}

void CBaseScene2D::MarkTransformationDirty()
{
    // While the flag is set, the invalidation has already been passed on and is not repeated. This
    // depends on the flag being cleared whenever the matrix is rebuilt; otherwise later view
    // changes would not be passed on.
    if (m_TransformationDirty)
        return;
    m_TransformationDirty = true;
    CHierarchyObject::InvalidateTransformation();
}

void CBaseScene2D::SetViewPosition(const vec2& position)
{
    // An unchanged value must not invalidate the transformation, or a still view would be rebuilt
    // every frame.
    if (position == m_ViewPosition)
        return;
    m_ViewPosition = position;
    MarkTransformationDirty();
}

void CBaseScene2D::SetViewSize(const vec2& size)
{
    if (size == m_ViewSize)
        return;
    m_ViewSize = size;
    MarkTransformationDirty();
}

// Screen units per scene unit: a screen 1024 wide showing 512 scene units has a zoom of 2. The
// view size must not be zero.
vec2 CBaseScene2D::GetZoomFactor() const
{
    return Divide(GetScreenSize(), m_ViewSize);
}

// Changes the size only: the top-left corner stays where it is and no limit is applied.
void CBaseScene2D::SetZoomFactor(const vec2& zoom)
{
    SetViewSize(Divide(GetScreenSize(), zoom));
}

SZoomArea CBaseScene2D::GetDefaultZoomArea() const
{
    static const SZoomArea s_Default;
    return s_Default;
}

bool CBaseScene2D::IsDeformationAllowed() const
{
    return GetZoomArea().m_AllowDeformation;
}

// A custom area wins over the external rectangle, and that over the default. The rectangle is held
// weakly, so when it is destroyed the scene falls back to the default area by itself.
SZoomArea CBaseScene2D::GetZoomArea() const
{
    if (m_CustomAreaActive)
        return m_CustomZoomArea;
    if (std::shared_ptr<CZoomingRectangle> external = m_ExternalZoomingRectangle.lock())
        return external->GetZoomArea();
    return GetDefaultZoomArea();
}

float CBaseScene2D::GetMaxZoomFactor()
{
    const SZoomArea area = GetZoomArea();
    // In this mode the area brings its own limit; in any other mode the device decides.
    if (area.m_MaxZoomMode == 1)
        return area.m_MaxZoomFactor;
    return GetDeviceMaxZoomFactor();
}

// Measured against the zoom area, not the screen: an area 2000 wide seen through a view 1000 wide
// gives 2. The zoom arguments of ZoomCenteredOn and ZoomAtPoint use this same scale.
vec2 CBaseScene2D::GetAreaZoomFactor() const
{
    const SZoomArea area = GetZoomArea();
    return vec2{area.Width() / m_ViewSize.x, area.Height() / m_ViewSize.y};
}

float CBaseScene2D::GetDeviceMaxZoomFactor()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // A build's load information decides for every device; it is asked each time, never cached.
    if (std::shared_ptr<ILoadInfo> loadInfo = environment ? environment->GetLoadInfo(true) : nullptr)
    {
        float factor = 1.0f;
        // Load information without a factor for this scene type falls through to the device
        // configuration.
        if (loadInfo->GetMaxZoomFactor(static_cast<uint32_t>(m_SceneType), factor))
            return factor;
    }
    // The cached factor holds only for the device it was read for, so a change of device leads to
    // a new reading.
    if (m_ZoomDeviceCached && IsReadForCurrentDevice(environment, m_ZoomDevice))
        return m_CachedDeviceMaxZoom;
    // Marked as read before the lookups below, so a failure keeps 1.0 cached and a missing key is
    // not logged again on each call.
    m_ZoomDeviceCached = true;
    m_ZoomDevice = environment ? environment->GetDeviceName() : std::string();
    m_CachedDeviceMaxZoom = 1.0f;
    if (m_ZoomDevice.empty())
    {
        TV_LOG_ERROR(0, "Cannot determine max zoom factor. Device type information is not set!");
        return m_CachedDeviceMaxZoom;
    }
    const std::string key = MaxZoomFactorKey(m_SceneType);
    // The environment cannot be null here: without one the device name is empty and the method has
    // already returned.
    const char* value = environment->GetDeviceValue(key.c_str());
    if (value == nullptr)
    {
        TV_LOG_ERROR(0, kMissingDeviceKey, key.c_str());
        return m_CachedDeviceMaxZoom;
    }
    // A key that is present but empty means no extra zoom.
    m_CachedDeviceMaxZoom = value[0] != '\0' ? StringToFloat(value) : 1.0f;
    return m_CachedDeviceMaxZoom;
}

// Policy 1 fixes the full size and policy 2 the half size; with any other policy the factor comes
// from the device configuration, by scene type.
float CBaseScene2D::GetAtlasDownscaleFactor()
{
    if (m_TextureDownscalePolicy == 1)
        return 1.0f;
    if (m_TextureDownscalePolicy == 2)
        return 0.5f;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // A negative cached factor counts as not read yet.
    if (m_CachedAtlasFactor >= 0.0f && IsReadForCurrentDevice(environment, m_AtlasDevice))
        return m_CachedAtlasFactor;
    m_AtlasDevice = environment ? environment->GetDeviceName() : std::string();
    if (m_AtlasDevice.empty())
    {
        TV_LOG_ERROR(0, "Cannot determine atlas downscale factor. Device type information is not set!");
        return 1.0f;
    }
    const std::string key = AtlasDownscaleFactorKey(m_SceneType);
    const char* value = environment->GetDeviceValue(key.c_str());
    if (value == nullptr)
    {
        TV_LOG_ERROR(0, kMissingDeviceKey, key.c_str());
        return 1.0f;
    }
    m_CachedAtlasFactor = value[0] != '\0' ? StringToFloat(value) : 1.0f;
    return m_CachedAtlasFactor;
}

rect CBaseScene2D::GetVisibleRect() const
{
    return rect{m_ViewPosition.x, m_ViewPosition.y, m_ViewPosition.x + m_ViewSize.x,
                m_ViewPosition.y + m_ViewSize.y};
}

// Goes through the relative position on the screen. With a 1000x500 screen and a 500x250 view at
// (100, 50), the point (400, 100) becomes (300, 100).
vec2 CBaseScene2D::ViewToScene(const vec2& point) const
{
    return m_ViewPosition + Multiply(Divide(point, GetScreenSize()), m_ViewSize);
}

// The inverse of ViewToScene.
vec2 CBaseScene2D::SceneToView(const vec2& point) const
{
    return Multiply(Divide(point - m_ViewPosition, m_ViewSize), GetScreenSize());
}

// For distances: the view position is left out, so only the scale applies.
vec2 CBaseScene2D::ViewVectorToScene(const vec2& vector) const
{
    return Multiply(Divide(vector, GetScreenSize()), m_ViewSize);
}

vec2 CBaseScene2D::SceneVectorToView(const vec2& vector) const
{
    return Multiply(Divide(vector, m_ViewSize), GetScreenSize());
}

bool CBaseScene2D::IsScreenPointVisible(const vec2& point) const
{
    return SceneRect::Contains(GetVisibleRect(), ViewToScene(point));
}

// ---- View control --------------------------------------------------------------------------------------

bool CBaseScene2D::AnimateView(const vec2& position, const vec2& size, float duration)
{
    // Only records the path here; the view starts to move in the next Update. The start is the
    // current view, so an animation begun during another one goes on from where the view stands.
    if (duration > 0.0f)
    {
        m_AnimationStartPosition = m_ViewPosition;
        m_AnimationStartSize = m_ViewSize;
        m_AnimationTargetPosition = position;
        m_AnimationTargetSize = size;
        m_AnimationDuration = duration;
        m_AnimationElapsed = 0.0f;
        m_Animating = true;
        return true;
    }
    // Ends a running animation first, as it would otherwise pull the view back to its own path in
    // the next Update.
    m_Animating = false;
    SetViewPosition(position);
    SetViewSize(size);
    return true;
}

void CBaseScene2D::SetViewRect(const rect& r, float duration, bool clamp)
{
    // With no better point known, the limits are applied about the centre of the rectangle.
    const rect target = clamp ? ClampViewRect(r, vec2{0.5f, 0.5f}) : r;
    AnimateView(vec2{target.left, target.top}, vec2{SceneRect::Width(target), SceneRect::Height(target)},
                duration);
}

// Zoom 1 shows the whole zoom area and larger values a part of it: in a 2000x1000 area, zoom 2
// asks for 1000x500 around the centre. The zoom must not be zero. Clamping may shift the result,
// so near the border the point need not end up in the middle.
void CBaseScene2D::ZoomCenteredOn(const vec2& center, float duration, const vec2& zoom, bool clamp)
{
    const SZoomArea area = GetZoomArea();
    const vec2 half{area.Width() / zoom.x * 0.5f, area.Height() / zoom.y * 0.5f};
    SetViewRect(SceneRect::FromCorners(center - half, center + half), duration, clamp);
}

void CBaseScene2D::ZoomCenteredOn(const vec2& center, float duration, float zoom, bool clamp)
{
    ZoomCenteredOn(center, duration, vec2{zoom, zoom}, clamp);
}

void CBaseScene2D::ZoomToMaxCenteredOn(const vec2& center, float duration)
{
    ZoomCenteredOn(center, duration, GetMaxZoomFactor(), true);
}

// Asks for a view of full area size around the start alignment point and lets the clamp push it
// back inside. The alignment therefore decides which part stays visible when the area does not
// have the screen's shape: an x alignment of 0 shows the left end.
void CBaseScene2D::ZoomToAnchor(float duration)
{
    const SZoomArea area = GetZoomArea();
    const vec2 anchor{area.m_Rect.left + area.Width() * area.m_StartPositionAlign.x,
                      area.m_Rect.top + area.Height() * area.m_StartPositionAlign.y};
    ZoomCenteredOn(anchor, duration, vec2{1.0f, 1.0f}, true);
}

// Computes a view in which the point keeps its relative place on the screen. In a view from 0 to
// 1000 the point 250 sits at 0.25; zoom 4 in an area 2000 wide gives a width of 500 and a left
// edge of 125, which puts the point at 0.25 again.
rect CBaseScene2D::GetZoomRectAtPoint(const vec2& point, float zoom, bool clamp)
{
    const SZoomArea area = GetZoomArea();
    const vec2 relative = Divide(point - m_ViewPosition, m_ViewSize);
    const float width = area.Width() / zoom;
    const float height = area.Height() / zoom;
    const vec2 topLeft{point.x - relative.x * width, point.y - relative.y * height};
    const rect r = SceneRect::FromCorners(topLeft, topLeft + vec2{width, height});
    // The same relative place is the anchor, so size limits do not move the point away; only the
    // final shift into the area can.
    return clamp ? ClampViewRect(r, relative) : r;
}

void CBaseScene2D::ZoomAtPoint(const vec2& point, float duration, float zoom, bool clamp)
{
    // Clamping again in SetViewRect would work about the centre instead of the point, so it is
    // turned off.
    SetViewRect(GetZoomRectAtPoint(point, zoom, clamp), duration, false);
}

// Zooms out as needed so that both points and the present view are visible together. The margin is
// a sixth of the native height, for example 100 for a height of 600.
void CBaseScene2D::BringPointsIntoView(const vec2& p1, const vec2& p2, float duration)
{
    const float margin = GetNativeResolution().y / 6.0f;
    rect wanted = SceneRect::FromCorners(p1, p2);
    wanted = rect{wanted.left - margin, wanted.top - margin, wanted.right + margin, wanted.bottom + margin};
    const rect visible = GetVisibleRect();
    const vec2 center{0.5f, 0.5f};
    rect out = SceneRect::Union(visible, wanted);
    // Growing to the old aspect cannot cut off what the union has just taken in; shrinking could.
    out = SceneRect::FitAspectCentered(out, SceneRect::Width(visible) / SceneRect::Height(visible), true,
                                       0.01f);
    out = ClampViewRect(out, center);
    // The clamp may have cut the view about its centre and lost the points, so it is shifted over
    // them and then brought back into the area.
    out = SceneRect::ShiftToCover(out, wanted);
    out = ClampViewRect(out, center);
    SetViewRect(out, duration, false);
}

// Unlike BringPointsIntoView it keeps the present size and first moves the view; it grows only if
// the points with their margin do not fit.
void CBaseScene2D::PanPointsIntoView(const vec2& p1, const vec2& p2, float duration)
{
    const float margin = GetNativeResolution().y / 6.0f;
    rect wanted = SceneRect::FromCorners(p1, p2);
    wanted = rect{wanted.left - margin, wanted.top - margin, wanted.right + margin, wanted.bottom + margin};
    const rect visible = GetVisibleRect();
    const vec2 center{0.5f, 0.5f};
    rect out = ClampViewRect(visible, center);
    out = SceneRect::ShiftToCover(out, wanted);
    // Changes nothing when the shifted view already covers the points.
    out = SceneRect::Union(out, wanted);
    out = SceneRect::FitAspectCentered(out, SceneRect::Width(visible) / SceneRect::Height(visible), true,
                                       0.01f);
    out = ClampViewRect(out, center);
    SetViewRect(out, duration, false);
}

void CBaseScene2D::SetCustomZoomArea(const rect& area, float duration, bool allowDeformation)
{
    // The area must be active and filled before the view is set, because the clamp reads it
    // through GetZoomArea. Everything but the rectangle and the deformation switch comes from the
    // default area, not from an external rectangle.
    m_CustomAreaActive = true;
    m_CustomZoomArea = GetDefaultZoomArea();
    m_CustomZoomArea.m_Rect = area;
    m_CustomZoomArea.m_AllowDeformation = allowDeformation;
    SetViewRect(area, duration, true);
}

void CBaseScene2D::ClearCustomZoomArea(float duration, bool apply)
{
    // Switched off first, so that GetZoomArea below answers with the area that takes over. Without
    // `apply` the view stays where it is.
    m_CustomAreaActive = false;
    if (apply)
        SetViewRect(GetZoomArea().m_Rect, duration, true);
}

void CBaseScene2D::SetExternalZoomingRectangle(const base_reference_ptr& reference, float duration)
{
    m_ExternalZoomingRectangle = reference_ptr<CZoomingRectangle>(reference);
    // While a custom area is active the new rectangle is only remembered and the view does not
    // move.
    if (!m_CustomAreaActive)
        SetViewRect(GetZoomArea().m_Rect, duration, true);
    // Read again because it may still be the custom area; gestures in progress end only if the
    // area now in force forbids them.
    const SZoomArea area = GetZoomArea();
    if (m_UserZoomActive && !area.m_AllowUserZooming)
        m_UserZoomActive = false;
    if (m_UserDragActive && !area.m_AllowUserDragging)
        m_UserDragActive = false;
}

// Brings a wanted view within the limits of the zoom area in a fixed order: aspect, width, height,
// aspect again, then position. Sizes change about the anchor. In an area 2000 wide with a maximum
// zoom of 4, widths from 500 to 2000 pass the width step.
rect CBaseScene2D::ClampViewRect(const rect& requested, const vec2& anchor)
{
    const SZoomArea area = GetZoomArea();
    float maxZoom = GetMaxZoomFactor();
    // A zero or negative factor would divide by zero or turn the limits round; the area itself is the
    // smallest sensible view then.
    if (!(maxZoom > 0.0f))
        maxZoom = 1.0f;
    const float aw = area.Width();
    const float ah = area.Height();
    rect r = requested;
    if (!IsDeformationAllowed())
    {
        const vec2 native = GetNativeResolution();
        const vec2 screen = GetScreenSize();
        // The narrower of the project's and the screen's shape is used, but never one below the
        // minimum aspect.
        float ratio = std::min(native.x / native.y, screen.x / screen.y);
        if (ratio < kMinimumSceneAspect)
            ratio = kMinimumSceneAspect;
        r = SceneRect::FitAspect(r, ratio, false, anchor);
    }
    // Remembered because the width and height limits below work separately and can distort the
    // shape.
    const float aspect = SceneRect::Width(r) / SceneRect::Height(r);

    const float width = SceneRect::Width(r);
    float excess = 0.0f;
    bool hasExcess = false;
    if (width > aw)
    {
        excess = width - aw;
        hasExcess = true;
    }
    else if (width < aw / maxZoom)
    {
        // Negative when the view is too small, so the same two lines below widen it: a width of
        // 300 with a minimum of 500 gives -200, and both sides move out by 100 for a centred
        // anchor.
        excess = width - aw / maxZoom;
        hasExcess = true;
    }
    if (hasExcess)
    {
        r.left += excess * anchor.x;
        r.right -= excess * (1.0f - anchor.x);
    }

    const float height = SceneRect::Height(r);
    hasExcess = false;
    float reference = 0.0f;
    if (ah < height)
    {
        reference = ah;
        hasExcess = true;
    }
    else if (height < ah / maxZoom)
    {
        reference = ah / maxZoom;
        hasExcess = true;
    }
    if (hasExcess)
    {
        excess = height - reference;
        r.top += excess * anchor.y;
        r.bottom -= excess * (1.0f - anchor.y);
    }

    // Restores the shape by shrinking only, so the view does not outgrow the area. Staying inside
    // thus goes before the smallest size: in a 2000x500 area with a maximum zoom of 1, an aspect
    // of 2 ends at 1000x500. A degenerate rectangle has no usable aspect and skips this.
    if (std::isfinite(aspect) && aspect > 0.0f)
        r = SceneRect::FitAspect(r, aspect, false, anchor);

    // Only moves the rectangle. With a maximum zoom of at least 1 it is no larger than the area by
    // now, so mending one edge does not push the opposite one out.
    if (area.m_Rect.left > r.left)
    {
        const float shift = area.m_Rect.left - r.left;
        r.left += shift;
        r.right += shift;
    }
    else if (area.m_Rect.right < r.right)
    {
        const float shift = r.right - area.m_Rect.right;
        r.left -= shift;
        r.right -= shift;
    }
    if (area.m_Rect.top > r.top)
    {
        const float shift = area.m_Rect.top - r.top;
        r.top += shift;
        r.bottom += shift;
    }
    else if (area.m_Rect.bottom < r.bottom)
    {
        const float shift = r.bottom - area.m_Rect.bottom;
        r.top -= shift;
        r.bottom -= shift;
    }
    return r;
}

// Takes effect at once and ends a running animation, since the duration is zero.
void CBaseScene2D::ApplyClamped(const rect& r)
{
    const rect clamped = ClampViewRect(r, vec2{0.5f, 0.5f});
    AnimateView(vec2{clamped.left, clamped.top}, vec2{SceneRect::Width(clamped), SceneRect::Height(clamped)},
                0.0f);
}

// ---- Transformation ------------------------------------------------------------------------------------

void CBaseScene2D::RecomputeTransformation()
{
    // Maps a scene point p to (p - position) * scale. With a scale of 2 and a view at x = 100 the
    // translation is -200, so x = 150 lands on 100. Elements not set here keep what the default
    // matrix holds.
    const vec2 scale = Divide(GetScreenSize(), m_ViewSize);
    matrix4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = 1.0f;
    result.m[12] = -m_ViewPosition.x * scale.x;
    result.m[13] = -m_ViewPosition.y * scale.y;
    m_Transformation = result;
    m_TransformationDirty = false;
}

const matrix4& CBaseScene2D::GetTransformation()
{
    // Rebuilt on demand, so a caller that has just moved the view does not get last frame's
    // matrix.
    if (m_TransformationDirty)
        RecomputeTransformation();
    return m_Transformation;
}

void CBaseScene2D::SetTransformation(const matrix4& transformation)
{
    // Holds until the view next changes, as a rebuild from position and size replaces it. The
    // dirty flag is cleared rather than set for the same reason, and the base class is told
    // directly.
    m_Transformation = transformation;
    m_TransformationDirty = false;
    CHierarchyObject::InvalidateTransformation();
}

void CBaseScene2D::AdvanceViewAnimation(float frameTime)
{
    if (!m_Animating)
        return;
    m_AnimationElapsed += frameTime;
    float t = m_AnimationDuration > 0.0f ? m_AnimationElapsed / m_AnimationDuration : 1.0f;
    if (t >= 1.0f)
    {
        // The end is the target itself: a blend at 1 may land a rounding step away from it.
        m_Animating = false;
        m_ViewPosition = m_AnimationTargetPosition;
        m_ViewSize = m_AnimationTargetSize;
        MarkTransformationDirty();
        return;
    }
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time exactly
    // half.
    const float ease = 3.0f * t * t - 2.0f * t * t * t;
    // The members are written directly and marked dirty once, instead of through two setters.
    m_ViewPosition = m_AnimationStartPosition + (m_AnimationTargetPosition - m_AnimationStartPosition) * ease;
    m_ViewSize = m_AnimationStartSize + (m_AnimationTargetSize - m_AnimationStartSize) * ease;
    MarkTransformationDirty();
}

void CBaseScene2D::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    AdvanceViewAnimation(frameTime);
    // A running flashlight drives the edge scrolling toward its spot itself.
    if (!IsFlashlightRunning())
        ApplyEdgeScroll(frameTime);
    // Done last, so the matrix takes in the view changes made earlier in this update.
    if (m_TransformationDirty)
        RecomputeTransformation();
}

// Keeps weak references only, so the scene does not hold a flashlight alive. Empty pointers and
// flashlights already listed are ignored, and dead entries are dropped on the way.
void CBaseScene2D::AddFlashlight(const std::shared_ptr<CHierarchyObject>& flashlight)
{
    if (!flashlight)
        return;
    for (const std::weak_ptr<CHierarchyObject>& entry : m_Flashlights)
    {
        if (entry.lock() == flashlight)
            return;
    }
    std::erase_if(m_Flashlights, [](const std::weak_ptr<CHierarchyObject>& entry) { return entry.expired(); });
    m_Flashlights.push_back(flashlight);
}

void CBaseScene2D::RemoveFlashlight(const CHierarchyObject* flashlight)
{
    std::erase_if(m_Flashlights, [flashlight](const std::weak_ptr<CHierarchyObject>& entry) {
        std::shared_ptr<CHierarchyObject> alive = entry.lock();
        // Expired entries go too; a flashlight that removes itself from its destructor is found
        // only this way, because its weak reference can no longer be locked.
        return !alive || alive.get() == flashlight;
    });
}

bool CBaseScene2D::IsFlashlightRunning() const
{
    for (const std::weak_ptr<CHierarchyObject>& entry : m_Flashlights)
    {
        std::shared_ptr<CHierarchyObject> alive = entry.lock();
        // A cast from a null pointer gives null, so dead entries and objects without the
        // flashlight interface are both skipped.
        const auto* flashlight = dynamic_cast<const ISceneFlashlight*>(alive.get());
        if (flashlight != nullptr && flashlight->IsFlashlightActive())
            return true;
    }
    return false;
}

// ---- Render texture and passes -------------------------------------------------------------------------

void CBaseScene2D::RequestRenderToTexture(int32_t downscale)
{
    // Valid for one refresh only, since RefreshRenderState clears it; a caller that wants the
    // texture every frame must ask every frame. A downscale of 0 becomes 1 and one of 40 becomes
    // 16.
    m_RenderTextureRequest = true;
    m_RenderTextureDownscale = std::clamp(downscale, 1, 16);
}

std::shared_ptr<IGfxRenderTexture> CBaseScene2D::GetSharedRenderTexture()
{
    return SharedRenderTexture();
}

void CBaseScene2D::ReleaseSharedRenderTexture()
{
    // Unloaded explicitly, because others may still hold the pointer from GetSharedRenderTexture
    // and dropping this reference alone would not free the resources.
    if (SharedRenderTexture())
        SharedRenderTexture()->UnloadResources();
    SharedRenderTexture().reset();
}

// Prepares one frame of drawing: it links the scene again, keeps the shared texture usable,
// collects the targets and adds a pass for each pair of target and scene.
void CBaseScene2D::RefreshRenderState()
{
    CHierarchyObject::RefreshRenderState();
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    RelinkToParentScene();
    std::shared_ptr<IGfxRenderTexture>& texture = SharedRenderTexture();
    // A renderer reset drops the low-level texture behind a loaded one; a new one is made below.
    if (texture && !(texture->IsLoaded() && texture->IsValid()))
    {
        texture->UnloadResources();
        texture.reset();
    }
    // Loaded values outside 1..16 are treated as the request would clamp them.
    const int32_t downscale = std::clamp(m_RenderTextureDownscale, 1, 16);
    // Made only on request, under a given name and when none exists. As the texture is shared, the
    // scene that creates it sets its name and size, and later requests use it as it is.
    if (renderer && m_RenderTextureRequest && !m_RenderTextureName.empty() && !IsEditorHierarchy() &&
        !texture)
    {
        // A 1024x768 screen with a downscale of 2 gives a 512x384 texture. A size that falls to
        // zero creates none.
        const vec2 screen = GetScreenSize();
        const auto width = static_cast<int32_t>(screen.x / static_cast<float>(downscale));
        const auto height = static_cast<int32_t>(screen.y / static_cast<float>(downscale));
        if (width > 0 && height > 0)
            texture = renderer->CreateRenderTexture(m_RenderTextureName, width, height, 1);
        if (texture)
        {
            EnsureReleaseAtShutdown();
            texture->LoadResources();
            // Shrinks the drawing by the same factor, so that the whole screen content fits the
            // smaller texture.
            matrix4 view;
            view.m[0] = 1.0f / static_cast<float>(downscale);
            view.m[5] = 1.0f / static_cast<float>(downscale);
            texture->SetTransform(view);
        }
    }
    std::vector<std::shared_ptr<IGfxRenderTarget>> targets;
    if (texture && m_RenderTextureRequest)
    {
        targets.push_back(texture);
        texture->RequestRender();
    }
    // Cleared before the early return below, so a request does not linger when there is no
    // renderer.
    m_RenderTextureRequest = false;
    if (!renderer || !m_RenderScene)
        return;
    // A nested scene adds no window of its own, because the enclosing scene's passes draw it as a
    // linked scene. A requested texture is still served.
    if (!m_ParentScene.lock())
    {
        std::vector<std::shared_ptr<CRenderWindow>> windows = GetHierarchyRenderWindows(m_pHierarchy);
        for (const auto& window : windows)
            targets.push_back(window->GetGfxWindow());
        // The empty target stands for the game window.
        if (windows.empty())
            targets.push_back(nullptr);
    }
    // The scene itself comes before the ones linked to it. Two targets and three scenes make six
    // passes.
    std::vector<std::shared_ptr<IGfxScene2D>> scenes{m_RenderScene};
    CollectLinkedScenes2D(*m_RenderScene, scenes);
    for (const auto& target : targets)
    {
        if (target)
        {
            // A target without its low-level side draws nowhere; it must not fall back to the game window.
            if (!target->IsValid())
                continue;
            // A window is drawn only in the frames it is asked for, like the texture above.
            if (dynamic_cast<IGfxRenderWindow*>(target.get()) != nullptr)
                target->RequestRender();
        }
        for (const auto& scene : scenes)
            renderer->AddRenderPass(target, nullptr, scene);
    }
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void CBaseScene2D::SetRenderScene2D(const std::shared_ptr<IGfxScene2D>& scene)
{
    m_RenderScene = scene;
    SetRenderScene(scene, true);
}

void CBaseScene2D::RelinkToParentScene()
{
    // The hierarchy drops every scene's links after each pre-render pass. A nested scene refreshes before
    // its ancestor collects the linked scenes, so linking it again here keeps it on screen after the first
    // frame.
    std::shared_ptr<CBaseScene2D> parent = m_ParentScene.lock();
    // A scene that shares its parent's renderer scene must not be linked, as that would link the
    // scene to itself.
    if (!m_RenderScene || !parent || !parent->m_RenderScene || parent->m_RenderScene == m_RenderScene)
        return;
    std::vector<std::shared_ptr<IGfxScene2D>> linked;
    CollectLinkedScenes2D(*parent->m_RenderScene, linked);
    // Linked only when the link is gone, so that no scene is drawn twice.
    if (std::find(linked.begin(), linked.end(), m_RenderScene) == linked.end())
        parent->m_RenderScene->AddLinkedScene(m_RenderScene);
}

void CBaseScene2D::LinkToParentScene()
{
    // The old link is removed before the new parent is recorded; afterwards nothing would remember
    // where the scene was linked, and the former parent would go on drawing it.
    std::shared_ptr<CBaseScene2D> previous = m_ParentScene.lock();
    if (previous && previous->m_RenderScene && m_RenderScene)
        previous->m_RenderScene->RemoveLinkedScene(m_RenderScene);
    std::shared_ptr<CBaseScene2D> parent = FindParentScene(this);
    // Recorded even when there is no renderer scene to link, because RefreshRenderState uses it to
    // tell nested scenes from outer ones.
    m_ParentScene = parent;
    if (parent && parent->m_RenderScene && m_RenderScene && parent->m_RenderScene != m_RenderScene)
        parent->m_RenderScene->AddLinkedScene(m_RenderScene);
}

void CBaseScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    // Must come before the linking below, which needs the renderer scene. Without a renderer it
    // stays empty, and its users test for that.
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
        m_RenderScene = renderer->CreateScene2D();
    if (hierarchy)
        hierarchy->AddScene(GetSelfAs<CHierarchyObject>());
    // A scene without a parent yet is linked later by SetParent.
    if (m_pParent != nullptr)
        LinkToParentScene();
}

void CBaseScene2D::SetParent(CHierarchyObject* parent)
{
    TV_PROFILE_SCOPE("CScene2D::SetParent");
    // The base class goes first, so that the search for the enclosing scene already sees the new
    // parent.
    CHierarchyObject::SetParent(parent);
    LinkToParentScene();
    SetRenderScene(m_RenderScene, true);
}

void CBaseScene2D::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    TV_PROFILE_SCOPE("CBaseScene2D::OnParentMoved");
    CHierarchyObject::OnParentMoved(moved, depth);
    // A move further up can put the scene under another enclosing scene although its own parent
    // has not changed.
    LinkToParentScene();
}

void CBaseScene2D::OnLoad()
{
    CHierarchyObject::OnLoad();
    // The external rectangle has to bring its area up to date before ZoomToAnchor reads it.
    if (std::shared_ptr<CZoomingRectangle> external = m_ExternalZoomingRectangle.lock())
        external->UpdateZoomArea();
    // With view control switched off the view is not reset on loading.
    if (IsViewControlEnabled())
        ZoomToAnchor(0.0f);
    if (m_RenderScene)
        SetRenderScene(m_RenderScene, true);
}

void CBaseScene2D::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    RegisterGestureListener();
}

void CBaseScene2D::LeaveLocation()
{
    CHierarchyObject::LeaveLocation();
    // No gestures may reach a scene that is not shown. Any drag or zoom in progress is ended too,
    // and the view returns to its start, ready for the next visit.
    UnregisterGestureListener();
    m_UserDragActive = false;
    m_UserZoomActive = false;
    ZoomToAnchor(0.0f);
}

void CBaseScene2D::Destroy()
{
    UnregisterGestureListener();
    m_UserDragActive = false;
    m_UserZoomActive = false;
    if (m_RenderScene)
    {
        // The renderer scene is emptied only when the whole hierarchy is being taken down.
        if (m_pHierarchy != nullptr && m_pHierarchy->IsFinalizing())
            m_RenderScene->Clear();
        // The parent's renderer scene would otherwise keep drawing this one.
        if (std::shared_ptr<CBaseScene2D> parent = m_ParentScene.lock(); parent && parent->m_RenderScene)
            parent->m_RenderScene->RemoveLinkedScene(m_RenderScene);
    }
    if (m_pHierarchy != nullptr)
        m_pHierarchy->RemoveScene(GetSelfAs<CHierarchyObject>());
    CHierarchyObject::Destroy();
}

bool CBaseScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The scene type selects the device keys and the load information entry for the zoom and atlas
    // factors.
    type->AddField(CreateField("Atlas", "Scene Type", &CBaseScene2D::m_SceneType)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(
        CreateField("Atlas", "Texture Downscale Policy", &CBaseScene2D::m_TextureDownscalePolicy)) |
        FieldFlags(kFieldPickedFromList);
    // An empty name turns rendering to the texture off, as no texture is created then.
    type->AddField(CreateField("", "Render Texture Name", &CBaseScene2D::m_RenderTextureName));
    type->AddField(CreateField("", "Render Texture Downscale", &CBaseScene2D::m_RenderTextureDownscale)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "ExternalZoomingRectangle", &CBaseScene2D::m_ExternalZoomingRectangle)) |
        FieldFlags(kFieldReadOnly);
    return true;
}
} // namespace Tovra
