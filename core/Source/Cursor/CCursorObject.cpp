#include "core/Source/Cursor/CCursorObject.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCursorObject, 0)

bool CCursorObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::shared_ptr<IGfxRenderer> CursorRenderer()
{
    return SceneServices().m_Renderer;
}

int32_t CursorPivotComponent(float value)
{
    return std::isfinite(value) ? static_cast<int32_t>(std::max(-1.0e6f, std::min(1.0e6f, value))) : 0;
}
} // namespace

CCursorObject::CCursorObject()
{
    // Above everything the scenes draw.
    m_Layer = 14;
}

CCursorObject::~CCursorObject()
{
    m_Shown = nullptr;
    m_Image = nullptr;
    m_ImageCache.clear();
}

void CCursorObject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(-1, "Default");
}

const std::shared_ptr<IGfxImage2D>& CCursorObject::GetImage() const
{
    static const std::shared_ptr<IGfxImage2D> s_None;
    return m_Shown != nullptr ? m_Shown->image : s_None;
}

SCursorPicture* CCursorObject::LoadImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto cached = m_ImageCache.find(name);
    if (cached != m_ImageCache.end())
        return &cached->second;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    std::shared_ptr<INiloAtlasManager> atlases = SceneServices().m_AtlasManager;
    if (!(files && files->FileExists(name)) && !(atlases && atlases->HasTexture(name)))
    {
        TV_LOG_ERROR(1, "Failed to load cursor image: %s", name.c_str());
        return nullptr;
    }
    auto image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!image)
        return nullptr;
    SCursorPicture& entry = m_ImageCache[name];
    entry.image = image;
    entry.drawable = image;
    image->SetTexture(name);
    image->SetBlendMode(1);
    image->SetVisible(false);
    return &entry;
}

bool CCursorObject::ShowCursorImage(const std::string& name, const vec2& hotSpot, const vec2& scale,
                                    float rotation, const color& tint)
{
    if (name.empty())
    {
        // The renderer outlives every scene object; the cursor changes at every hover, so it is not held
        // here.
        IGfxRenderer* renderer = SceneServices().m_Renderer.get();
        if (renderer)
            renderer->SetScreenSpaceImage(nullptr);
        m_OnScreen = nullptr;
        m_OnScreenRenderer = renderer;
        return false;
    }
    return ShowPicture(LoadImage(name), hotSpot, scale, rotation, tint);
}

bool CCursorObject::ShowPicture(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale,
                                float rotation, const color& tint)
{
    return ApplyPicture(picture, hotSpot, scale, rotation, tint, m_Visible, SceneServices().m_Renderer.get());
}

bool CCursorObject::ShowPictureVisible(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale,
                                       float rotation, const color& tint, bool visible)
{
    SSceneServices& services = SceneServices();
    const bool shown =
        ApplyPicture(picture, hotSpot, scale, rotation, tint, visible, services.m_Renderer.get());
    // What SetVisible does besides the drawable's visibility, which the picture was given already.
    m_Visible = visible;
    if (visible)
        MoveToPointer(services.m_Input.get());
    return shown;
}

bool CCursorObject::ShowKnownPicture(SCursorPicture& picture, const SCursorInfo& request, bool visible,
                                     IGfxRenderer* renderer, IInput* input)
{
    // What ShowPictureVisible does, for a picture that has its drawable.
    IGfxImage2D* image = picture.image.get();
    TakePicture(&picture, image, renderer);
    m_HotSpot = request.hotSpot;
    Fit(&picture, request.hotSpot);
    image->SetVisible(visible);
    if (FrameCountOf(&picture) > 1)
        image->Play(true);
    ApplyLook(request.scale, request.rotation, request.tint);
    m_Visible = visible;
    if (visible)
        MoveToPointer(input);
    return true;
}

int32_t CCursorObject::FrameCountOf(SCursorPicture* picture) const
{
    if (picture == nullptr)
        return m_Image->GetFrameCount();
    if (picture->frameCount < 0)
    {
        const int32_t frames = m_Image->GetFrameCount();
        // Before its texture has loaded a drawable may not know its frames yet: asked again then.
        if (picture->size != vec2{})
            picture->frameCount = frames;
        return frames;
    }
    return picture->frameCount;
}

inline void CCursorObject::TakePicture(SCursorPicture* picture, IGfxImage2D* image, IGfxRenderer* renderer)
{
    if (m_Image != nullptr && m_Image != image)
        m_Image->SetVisible(false);
    m_Shown = picture;
    m_Image = image;
    if (m_OnScreen != image || m_OnScreenRenderer != renderer)
    {
        if (renderer)
        {
            static const std::shared_ptr<IGfxObject2D> s_None;
            renderer->SetScreenSpaceImage(picture != nullptr ? picture->drawable : s_None);
        }
        m_OnScreen = image;
        m_OnScreenRenderer = renderer;
    }
}

inline void CCursorObject::Fit(SCursorPicture* picture, const vec2& hotSpot)
{
    // A picture shown before at its measured size and with the pivot still its own is fitted already.
    if (picture != nullptr && picture->size != vec2{} && SameBits(picture->appliedSize, picture->size) &&
        picture->pivotFit.Holds(hotSpot, picture->size, m_Pivot))
        m_ImageSize = picture->size;
    else
        FitImage();
}

inline void CCursorObject::ApplyLook(const vec2& scale, float rotation, const color& tint)
{
    // Most requests keep the plain tint: the drawable is told only of another, the colour it holds being
    // read, as the object's own colour may have been given to it since.
    if (m_Image->GetColor() != tint)
        m_Image->SetColor(tint);
    SetScale(scale);
    SetRotation(rotation);
}

bool CCursorObject::ApplyPicture(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale,
                                 float rotation, const color& tint, bool visible, IGfxRenderer* renderer)
{
    TakePicture(picture, picture != nullptr ? picture->image.get() : nullptr, renderer);
    if (m_Image == nullptr)
        return false;
    m_HotSpot = hotSpot;
    Fit(picture, hotSpot);
    m_Image->SetVisible(visible);
    if (FrameCountOf(picture) > 1)
        m_Image->Play(true);
    ApplyLook(scale, rotation, tint);
    return true;
}

void CCursorObject::FitImage()
{
    // A texture is measured once it has loaded, which may be after the image was chosen: the size and the
    // hot spot's pivot follow as soon as it is known.
    vec2 size = m_Shown != nullptr ? m_Shown->size : vec2{};
    if (size == vec2{})
    {
        size = vec2{m_Image->GetTextureWidth(), m_Image->GetTextureHeight()};
        if (m_Shown != nullptr)
            m_Shown->size = size;
    }
    // Each picture is a drawable of its own: once given its size it keeps it while another is shown.
    if (m_Shown == nullptr || m_Shown->appliedSize != size)
    {
        m_Image->SetSize(size.x, size.y);
        if (m_Shown != nullptr)
            m_Shown->appliedSize = size;
    }
    m_ImageSize = size;
    // The pivot worked out last is the same for the same hot spot and size; it is given again only while
    // nothing else has moved it since.
    SCursorPivotFit& fit = m_Shown != nullptr ? m_Shown->pivotFit : m_PivotFit;
    if (fit.Holds(m_HotSpot, size, m_Pivot))
        return;
    const vec2 pivot{static_cast<float>(CursorPivotComponent(m_HotSpot.x + size.x / 2.0f + 0.5f)),
                     static_cast<float>(CursorPivotComponent(m_HotSpot.y + size.y / 2.0f + 0.5f))};
    SetPivot(pivot);
    fit = SCursorPivotFit{m_HotSpot, size, GetPivot(), true};
}

void CCursorObject::MoveToPointer()
{
    // Not held: the input service outlives the scene, and the object follows the pointer at every change.
    MoveToPointer(SceneServices().m_Input.get());
}

void CCursorObject::MoveToPointer(IInput* input)
{
    if (!input)
        return;
    IInputPositionsTransformer* transformer = input->GetPositionsTransformer();
    const vec2 pointer = input->GetPointerPosition();
    const vec2 offset = transformer ? transformer->GetOffset() : vec2{};
    const vec2 scale = transformer ? transformer->GetScale() : vec2{1.0f, 1.0f};
    // A zero scale maps nothing back: the pointer stays where it is.
    const vec2 position{scale.x != 0.0f ? offset.x + pointer.x / scale.x : pointer.x,
                        scale.y != 0.0f ? offset.y + pointer.y / scale.y : pointer.y};
    SetPosition(position);
}

void CCursorObject::SetVisible(bool visible)
{
    m_Visible = visible;
    if (m_Image)
        m_Image->SetVisible(visible);
    if (visible)
        MoveToPointer();
}

void CCursorObject::RefreshRenderState()
{
    CHierarchyObject2D::RefreshRenderState();
    if (m_Image)
        FitImage();
    if (!m_Visible)
        return;
    if (std::shared_ptr<IGfxRenderer> renderer = CursorRenderer())
    {
        renderer->SetScreenSpaceImage(GetImage());
        m_OnScreen = m_Image;
        m_OnScreenRenderer = renderer.get();
    }
    MoveToPointer();
}

void CCursorObject::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    if (std::shared_ptr<IGfxRenderer> renderer = CursorRenderer())
        renderer->SetScreenSpaceImageOffset(GetPivot());
}
} // namespace Tovra
