/*
 * Maintains the rectangles that limit a scene's view and one drawable for its background. The
 * editor area is built from the fields on request, while the game area is a stored copy fitted to
 * the screen, so it must be recomputed when its inputs change. Creation, loading and edits of
 * certain fields lead to RecomputeGameZoomArea or UpdateBackground. The latter creates the
 * drawable on first need, reuses it for later textures and releases it when the chosen name is
 * empty.
 */
#include "core/Source/Objects/CWideScene2D.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWideScene2D, 0)

namespace
{
constexpr uint32_t kImageFileFlags = kFieldFileName | 0x20000;

float RoundCoordinate(float value)
{
    return std::trunc(value + 0.5f);
}
} // namespace

SZoomArea CWideScene2D::GetEditorZoomArea() const
{
    SZoomArea area;
    area.m_Rect = m_EditorRect;
    // A rectangle equal to the default one counts as not set, and the whole native resolution
    // stands in for it.
    if (m_EditorRect == rect{})
    {
        const vec2 native = GetNativeResolution();
        area.m_Rect = rect{0.0f, 0.0f, native.x, native.y};
    }
    area.m_MaxZoomMode = m_MaxZoomMode;
    area.m_MaxZoomFactor = m_MaxZoomFactor;
    area.m_AllowUserDragging = m_AllowUserDragging;
    area.m_AllowUserZooming = m_AllowUserZooming;
    return area;
}

SZoomArea CWideScene2D::GetDefaultZoomArea() const
{
    // The flag is true until Initialize takes it from the hierarchy, so before that callers get
    // the unfitted editor area.
    return m_EditorFlag ? GetEditorZoomArea() : m_GameZoomArea;
}

void CWideScene2D::ResetEditorVisibleRect()
{
    const vec2 native = GetNativeResolution();
    m_EditorRect = rect{0.0f, 0.0f, native.x, native.y};
}

void CWideScene2D::RecomputeGameZoomArea()
{
    m_GameZoomArea = GetEditorZoomArea();
    const vec2 native = GetNativeResolution();
    const SScreenSize& wide = CurrentProjectWideScreenSize();
    float ratio = native.x / native.y;
    // The narrower ratio wins: native 1600x900 (1.78) with a wide size of 1024x768 (1.33) gives
    // 1.33. A wide size with a zero or negative side is ignored. The minimum is applied
    // afterwards, so it overrides both.
    if (wide.m_Width > 0 && wide.m_Height > 0)
        ratio = std::min(ratio, static_cast<float>(wide.m_Width) / static_cast<float>(wide.m_Height));
    if (ratio < kMinimumSceneAspect)
        ratio = kMinimumSceneAspect;
    rect& area = m_GameZoomArea.m_Rect;
    area = SceneRect::FitAspectCentered(area, ratio, false, 0.0f);
    area = rect{RoundCoordinate(area.left), RoundCoordinate(area.top), RoundCoordinate(area.right),
                RoundCoordinate(area.bottom)};
}

void CWideScene2D::SetCurrentBackground(int32_t index)
{
    // The index is stored as given; the clamp and the image update sit in the "Current Background"
    // branch of OnPropertyChange. If the field is not found by that name, only the index changes.
    m_CurrentBackground = index;
    if (std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", "Current Background"))
        NotifyFieldChanged(field.get());
}

void CWideScene2D::ToggleBackground()
{
    SetCurrentBackground((m_CurrentBackground + 1) % 2);
}

void CWideScene2D::SetBackgroundTextures(const std::string& first, const std::string& alternative)
{
    m_BackgroundTexture = first;
    m_AlternativeBackground = alternative;
    UpdateBackground();
}

void CWideScene2D::ReleaseBackground()
{
    if (!m_BackgroundImage)
        return;
    if (m_RenderScene)
        m_RenderScene->RemoveObject(m_BackgroundImage);
    // The drawable is shared, so it is unlinked from the scene and its owner before this reference
    // is dropped.
    m_BackgroundImage->SetOwner(nullptr);
    m_BackgroundImage.reset();
}

void CWideScene2D::UpdateBackground()
{
    const std::string& name = m_CurrentBackground != 0 ? m_AlternativeBackground : m_BackgroundTexture;
    if (name.empty())
    {
        ReleaseBackground();
        return;
    }
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    // Without a renderer an image made earlier stays as it is.
    if (!gfx)
        return;
    if (!m_BackgroundImage)
    {
        m_BackgroundImage = gfx->CreateWideImage2D();
        if (!m_BackgroundImage)
            return;
        // The scene's LoadResources reaches only an image that already exists, so one created
        // after the hierarchy's resources were loaded must load its own here.
        if (m_pHierarchy != nullptr && m_pHierarchy->AreResourcesLoaded())
            m_BackgroundImage->LoadResources();
        m_BackgroundImage->SetOwner(GetSelfAs<CHierarchyObject>());
        SetDrawableRefresh(*m_BackgroundImage, true);
        if (m_RenderScene)
            m_RenderScene->AddObject(m_BackgroundImage);
    }
    // Runs for new and reused images alike: swapping backgrounds changes the texture and keeps the
    // drawable.
    SetDrawableTexture(*m_BackgroundImage, name);
    SetDrawableRefresh(*m_BackgroundImage, false);
    SetDrawableSize(*m_BackgroundImage, GetNativeResolution());
}

void CWideScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseScene2D::Initialize(hierarchy);
    UpdateEditorStates();
    m_EditorFlag = hierarchy && hierarchy->GetCreationFlag1();
}

void CWideScene2D::Destroy()
{
    // Goes before the base class teardown because ReleaseBackground still uses m_RenderScene to
    // remove the image.
    ReleaseBackground();
    CBaseScene2D::Destroy();
}

void CWideScene2D::OnCreate(bool loading)
{
    CBaseScene2D::OnCreate(loading);
    // While loading, this work is left to OnLoad.
    if (loading)
        return;
    RecomputeGameZoomArea();
    UpdateBackground();
}

void CWideScene2D::OnLoad()
{
    // Comes first so that the base class and ZoomToAnchor below work with a game area built from
    // the loaded fields.
    RecomputeGameZoomArea();
    CBaseScene2D::OnLoad();
    UpdateEditorStates();
    UpdateBackground();
    ZoomToAnchor(0.0f);
}

void CWideScene2D::OnPropertyChange(const CClassField* field)
{
    CBaseScene2D::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Current Background")
    {
        // An index of 5 becomes 1 and -3 becomes 0, so the member always names one of the two
        // textures after an edit.
        m_CurrentBackground = std::clamp(m_CurrentBackground, 0, 1);
        UpdateBackground();
    }
    else if (name == "Background Texture" || name == "Alternative Background")
    {
        UpdateBackground();
    }
    else if (name == "Max zoom")
    {
        // The game area holds its own copy of the zoom mode, which would otherwise stay at the old
        // value.
        RecomputeGameZoomArea();
        UpdateEditorStates();
    }
}

void CWideScene2D::LoadResources()
{
    if (m_BackgroundImage)
        m_BackgroundImage->LoadResources();
}

void CWideScene2D::UnloadResources()
{
    if (m_BackgroundImage)
        m_BackgroundImage->UnloadResources();
}

void CWideScene2D::RefreshRenderState()
{
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
    {
        // Four render orders are taken before the base class refreshes, so any it requests come
        // after them.
        for (int i = 0; i < 4; ++i)
            renderer->NextRenderOrder();
    }
    CBaseScene2D::RefreshRenderState();
}

bool CWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // OnPropertyChange and SetCurrentBackground look fields up by these exact names, so a rename
    // here must be made there too.
    type->AddField(CreateField("Zooming options", "Max zoom", &CWideScene2D::m_MaxZoomMode)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Zooming options", "Max zoom factor", &CWideScene2D::m_MaxZoomFactor));
    type->AddField(CreateField("Zooming options", "Allow user dragging", &CWideScene2D::m_AllowUserDragging));
    type->AddField(CreateField("Zooming options", "Allow user zooming", &CWideScene2D::m_AllowUserZooming));
    type->AddField(CreateField("", "Background Texture", &CWideScene2D::m_BackgroundTexture)) |
        FieldFlags(kImageFileFlags) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("A filename of the texture to use as the scene's background.");
    type->AddField(CreateField("", "Alternative Background", &CWideScene2D::m_AlternativeBackground)) |
        FieldFlags(kImageFileFlags) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("A filename of the texture to use as the scene's alternative background.");
    type->AddField(CreateField("", "Current Background", &CWideScene2D::m_CurrentBackground));
    return true;
}
} // namespace Tovra
