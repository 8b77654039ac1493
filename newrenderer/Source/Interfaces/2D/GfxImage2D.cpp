/*
 * Draws one textured quad, either from a still image with its own six vertices or through an
 * animated element that does its own drawing. Setting a texture decides which of the two is in
 * use, and the playback calls pass to the element, giving false or zero for a still picture.
 * UpdateResources brings the vertex range, image and element in line with the active flag and is
 * run again on texture change, activation and buffer restore. Changes to corners or colour only
 * mark the range dirty; PreRender then rewrites the vertices, so it has to run before Render for
 * them to show.
 */
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"

#include <algorithm>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra
{
namespace
{
// The element's operations take the low-level renderer by shared pointer; the drawable is handed a plain
// one for the duration of a draw. The current render system is that renderer; any other is lent without
// ownership.
std::shared_ptr<IRenderer> ShareRenderer(IRenderer* renderer)
{
    if (renderer == nullptr)
        return nullptr;
    std::shared_ptr<IRenderer> current = CGfxRenderer::GetCurrentRenderSystem();
    if (current.get() == renderer)
        return current;
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // deletes nothing, so it must not be kept beyond the life of the plain renderer pointer.
    return std::shared_ptr<IRenderer>(std::shared_ptr<IRenderer>(), renderer);
}
} // namespace

CGfxImage2D::~CGfxImage2D()
{
    // Going through the replacement unloads the element even if someone else still holds it; with
    // null the owner is not notified.
    ReplaceAnimatedElement(nullptr);
    m_VertexRange.Release();
    m_Image.reset();
}

void CGfxImage2D::ReplaceAnimatedElement(std::shared_ptr<CGfxAnimatedElement> element)
{
    // The element being let go releases its decoder, texture and vertex range now, not whenever the last
    // other holder lets go of it.
    if (m_AnimatedElement && m_AnimatedElement != element)
        m_AnimatedElement->UnloadResources();
    // Read before the assignment, because the owner is told only when a drawable without an
    // element gains one. Swapping one element for another, or dropping it, sends nothing.
    const bool wasStill = m_AnimatedElement == nullptr;
    m_AnimatedElement = std::move(element);
    if (wasStill && m_AnimatedElement)
    {
        if (IGfxOwner* owner = GetOwner())
            owner->OnDrawableNeedsUpdate();
    }
}

// Mirrored corners are put in order: a top-left of (1, 0) with a bottom-right of (0, 1) gives left
// 0, top 0, right 1, bottom 1. The other two corners are not looked at.
rect CGfxImage2D::SortedCornerRect() const
{
    const vec2& topLeft = m_Corners[0];
    const vec2& bottomRight = m_Corners[3];
    return {std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
            std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
}

bool CGfxImage2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    ReplaceAnimatedElement(CreateAnimatedElement(name));
    if (m_AnimatedElement)
    {
        // The new element knows nothing of the colour and corners set earlier, so they are handed
        // over here and survive a change of texture.
        m_AnimatedElement->SetColor(m_Color);
        m_AnimatedElement->SetRect(SortedCornerRect());
    }
    UpdateResources();
    // The vertices hold coordinates transformed by the image, so a different image needs them
    // written again even if the corners stay the same.
    m_VertexRange.MarkDirty();
    return false;
}

bool CGfxImage2D::SetTextureCorners(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                    const vec2& bottomRight)
{
    // The order top-left, top-right, bottom-left, bottom-right is what UpdateVB relies on. The
    // corners are kept untransformed, so they can be applied again to another image.
    m_Corners[0] = topLeft;
    m_Corners[1] = topRight;
    m_Corners[2] = bottomLeft;
    m_Corners[3] = bottomRight;
    if (m_AnimatedElement)
        m_AnimatedElement->SetRect(SortedCornerRect());
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxImage2D::SetTextureRect(const rect& area)
{
    m_Corners[0] = {area.left, area.top};
    m_Corners[1] = {area.right, area.top};
    m_Corners[2] = {area.left, area.bottom};
    m_Corners[3] = {area.right, area.bottom};
    if (m_AnimatedElement)
        m_AnimatedElement->SetRect(area);
    m_VertexRange.MarkDirty();
    return true;
}

float CGfxImage2D::GetTextureWidth()
{
    if (m_AnimatedElement)
        return static_cast<float>(m_AnimatedElement->GetWidth());
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

float CGfxImage2D::GetTextureHeight()
{
    if (m_AnimatedElement)
        return static_cast<float>(m_AnimatedElement->GetHeight());
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? static_cast<float>(image->GetHeight()) : 0.0f;
}

bool CGfxImage2D::SetSize(float width, float height)
{
    // No vertex rewrite is needed: the quad is a unit square and Render puts the size into the
    // world matrix. At 200 by 50 the scale takes corner (1, 1) to (200, 50).
    m_Width = width;
    m_Height = height;
    return true;
}

bool CGfxImage2D::HasTexture()
{
    // The element first: a movie's name asked of the image manager would look for a picture file.
    return m_AnimatedElement != nullptr || GetImage() != nullptr;
}

bool CGfxImage2D::Play(bool loop)
{
    if (!m_AnimatedElement || !m_AnimatedElement->Play(loop))
        return false;
    TV_RENDERER_LOG_INFO("Animation %s started%s", m_TextureName.c_str(), loop ? " looped" : "");
    return true;
}

bool CGfxImage2D::Stop()
{
    return m_AnimatedElement && m_AnimatedElement->Stop();
}

bool CGfxImage2D::Pause()
{
    return m_AnimatedElement && m_AnimatedElement->Pause();
}

bool CGfxImage2D::Resume()
{
    return m_AnimatedElement && m_AnimatedElement->Resume();
}

bool CGfxImage2D::IsPlaying()
{
    return m_AnimatedElement && m_AnimatedElement->IsPlaying();
}

bool CGfxImage2D::IsPaused()
{
    return m_AnimatedElement && m_AnimatedElement->IsPaused();
}

bool CGfxImage2D::GetLoop()
{
    return m_AnimatedElement && m_AnimatedElement->GetLoop();
}

bool CGfxImage2D::SetLoop(bool loop)
{
    return m_AnimatedElement && m_AnimatedElement->SetLoop(loop);
}

uint32_t CGfxImage2D::GetFrameCount()
{
    return m_AnimatedElement ? m_AnimatedElement->GetFrameCount() : 0u;
}

uint32_t CGfxImage2D::GetFrame()
{
    return m_AnimatedElement ? m_AnimatedElement->GetPosition() : 0u;
}

bool CGfxImage2D::SetFrame(uint32_t frame)
{
    return m_AnimatedElement && m_AnimatedElement->SetFrame(frame);
}

bool CGfxImage2D::HasLooped()
{
    return m_AnimatedElement && m_AnimatedElement->HasLooped();
}

bool CGfxImage2D::IsFinished()
{
    return m_AnimatedElement && m_AnimatedElement->HasFinished();
}

float CGfxImage2D::GetTimeOfFrame(uint32_t frame)
{
    return m_AnimatedElement ? m_AnimatedElement->GetTimeOfFrame(frame) : 0.0f;
}

uint32_t CGfxImage2D::GetFrameAtTime(float seconds)
{
    return m_AnimatedElement ? m_AnimatedElement->GetFrameAtTime(seconds) : 0u;
}

void CGfxImage2D::SetDuration(float seconds)
{
    if (m_AnimatedElement)
        m_AnimatedElement->SetDuration(seconds);
}

void CGfxImage2D::DoUpdate(float seconds)
{
    if (!m_AnimatedElement)
        return;
    // The looped and finished queries below come after the advance, so they take in the time just
    // added.
    m_AnimatedElement->Advance(seconds);
    // Once per occurrence, so a log shows an animation running without a line for every frame.
    if (m_AnimatedElement->HasLooped())
        TV_RENDERER_LOG_INFO("Animation %s looped", m_TextureName.c_str());
    if (m_AnimatedElement->HasFinished())
        TV_RENDERER_LOG_INFO("Animation %s ended", m_TextureName.c_str());
}

bool CGfxImage2D::DoSetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    return m_AnimatedElement && m_AnimatedElement->SetSyncTimer(timer);
}

std::shared_ptr<IGfxImage> CGfxImage2D::GetImage()
{
    // While no image is captured, as when inactive, the name is looked up on each call and the
    // result is not stored. Size queries can thus work before activation, and give null or zero
    // without a renderer.
    if (m_Image)
        return m_Image;
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    return renderer ? renderer->GetImage(m_TextureName) : nullptr;
}

bool CGfxImage2D::DoSetColor(const color& value)
{
    if (m_AnimatedElement)
        m_AnimatedElement->SetColor(value);
    // The colour is stored in each vertex, so a still picture needs its vertices rewritten; an
    // element was given the colour directly above.
    m_VertexRange.MarkDirty();
    m_Color = value;
    return true;
}

// Safe to call repeatedly: inactive drops everything, active with an element keeps only the
// element's resources, and active without one holds a vertex range and a captured image.
void CGfxImage2D::UpdateResources()
{
    if (!m_Active)
    {
        if (m_AnimatedElement)
            m_AnimatedElement->UnloadResources();
        m_VertexRange.Release();
        m_Image.reset();
        return;
    }
    if (m_AnimatedElement)
    {
        // The element draws its own quad with its own texture.
        m_VertexRange.Release();
        m_Image.reset();
        m_AnimatedElement->LoadResources();
        return;
    }
    // A range that is still valid is reused when the texture changes. Without a render system none
    // is allocated, and Render then returns false for a still picture.
    if (CGfxRenderer::GetCurrentRenderSystem() && !m_VertexRange.IsValid())
    {
        m_VertexRange.Alloc(kVertexTypePositionColorTexture, 6);
        m_VertexRange.MarkDirty();
    }
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        m_Image = renderer->CaptureGfxImage(m_TextureName);
}

void CGfxImage2D::UpdateVB()
{
    // Leaving here keeps the dirty mark, so the write stays pending until there is a range.
    if (!m_VertexRange.IsValid())
        return;
    const uint32_t packed = ColorToARGB(m_Color);
    vec2 uv[4] = {m_Corners[0], m_Corners[1], m_Corners[2], m_Corners[3]};
    if (m_Image)
    {
        for (vec2& corner : uv)
        {
            // The input is copied first because the corner itself receives the result.
            const vec2 source = corner;
            m_Image->TransformUV(corner, source);
        }
    }
    // Two triangles (top-left, top-right, bottom-left) and (top-right, bottom-right, bottom-left) on the unit
    // square; y grows downwards.
    const SGfxVertex2D vertices[6] = {
        {0.0f, 0.0f, 0.0f, packed, uv[0].x, uv[0].y}, {1.0f, 0.0f, 0.0f, packed, uv[1].x, uv[1].y},
        {0.0f, 1.0f, 0.0f, packed, uv[2].x, uv[2].y}, {1.0f, 0.0f, 0.0f, packed, uv[1].x, uv[1].y},
        {1.0f, 1.0f, 0.0f, packed, uv[3].x, uv[3].y}, {0.0f, 1.0f, 0.0f, packed, uv[2].x, uv[2].y},
    };
    if (!m_VertexRange.Write(0, 6, vertices))
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
    m_VertexRange.ClearDirty();
}

bool CGfxImage2D::PreRender(IRenderer* renderer)
{
    if (m_AnimatedElement)
    {
        m_AnimatedElement->PreRender(ShareRenderer(renderer));
        return true;
    }
    if (m_VertexRange.dirty)
        UpdateVB();
    return true;
}

bool CGfxImage2D::Render(IRenderer* renderer)
{
    if (renderer == nullptr)
        return false;
    // The range's buffer, found once: each look-up goes through the manager's lock.
    const std::shared_ptr<cVertexBuffer> buffer = m_AnimatedElement ? nullptr : m_VertexRange.GetBuffer();
    if (!buffer && !m_AnimatedElement)
        return false;
    const std::shared_ptr<cTexture> alphaTexture =
        m_Image && !m_AnimatedElement ? m_Image->GetAlphaTexture() : nullptr;
    // A plain picture in the default blend changes no state but the depth test, so only that is put back:
    // reading and restoring every 2-D state cost a sprite more than its draw. (In the colour override the
    // commit itself changes the blend, which the full restore puts back.)
    if (!m_AnimatedElement && !alphaTexture && !m_TextureWrap && m_BlendMode == GFX_BLEND_ALPHA &&
        !renderer->IsColorOverrideEnabled())
    {
        // The scale goes in on the left of the object's transform, so size applies to the unit
        // square before position and rotation.
        renderer->SetWorldTransform(
            MatrixMultiply(MatrixScale(m_Width, m_Height, 1.0f), GetAbsoluteTransform()));
        // The call hands back the earlier depth setting, which is put back after the draw.
        const bool zBuffer = renderer->EnableZBuffer(false);
        // The image's own texture is handed on by reference: a copy for each sprite is two atomic operations.
        if (m_Image && m_Image->GetOwnTexture())
            renderer->SetTexture(0, m_Image->GetOwnTexture());
        else
            renderer->SetTexture(0, m_Image ? m_Image->GetTexture() : nullptr);
        renderer->SetVertexBuffer(buffer);
        renderer->Render(1, static_cast<uint32_t>(m_VertexRange.offset), 2);
        renderer->EnableZBuffer(zBuffer);
        renderer->EnableStage(1, false);
        renderer->SetTexture(1, nullptr);
        return true;
    }
    // Taken before the blend and wrap modes are touched, so that the restore at the end brings
    // back what the previous drawable left.
    const SSaved2DStates saved(*renderer);
    renderer->SetWorldTransform(MatrixMultiply(MatrixScale(m_Width, m_Height, 1.0f), GetAbsoluteTransform()));
    renderer->EnableZBuffer(false);
    ApplyBlendMode(*renderer, true);
    if (m_TextureWrap)
    {
        for (int32_t stage = 0; stage < 2; ++stage)
        {
            renderer->SetTextureWrapU(stage, WRAP_REPEAT);
            renderer->SetTextureWrapV(stage, WRAP_REPEAT);
        }
    }
    if (m_AnimatedElement)
    {
        m_AnimatedElement->Draw(ShareRenderer(renderer));
    }
    else
    {
        if (alphaTexture)
            SetUpAlphaCompanion(*renderer, alphaTexture);
        renderer->SetTexture(0, m_Image ? m_Image->GetTexture() : nullptr);
        renderer->SetVertexBuffer(buffer);
        renderer->Render(1, static_cast<uint32_t>(m_VertexRange.offset), 2);
    }
    saved.Restore(*renderer);
    // Done after the restore, so stage 1 ends switched off and without a texture whatever the
    // saved states held.
    renderer->EnableStage(1, false);
    renderer->SetTexture(1, nullptr);
    return true;
}

bool CGfxImage2D::OnActivate()
{
    UpdateResources();
    return true;
}

bool CGfxImage2D::OnDeactivate()
{
    // The same call serves activation and deactivation: the outcome depends on m_Active, which
    // must already hold its new value.
    UpdateResources();
    return true;
}

void CGfxImage2D::ReleaseBuffers()
{
    if (m_AnimatedElement)
        m_AnimatedElement->ReleaseTextures();
    // The captured image is kept; only the vertices go. RestoreBuffers then finds an invalid range
    // and, for an active still picture, allocates a new one and marks it dirty.
    m_VertexRange.Release();
    m_VertexRange.MarkDirty();
}

void CGfxImage2D::RestoreBuffers()
{
    if (m_AnimatedElement)
        m_AnimatedElement->RestoreTextures();
    UpdateResources();
}

void CGfxImage2D::OnImageReloaded(const std::shared_ptr<CGfxImage>& image)
{
    // Compared by pointer, so a reload of some other image costs nothing. The reloaded one may map
    // its coordinates differently, hence the rewrite.
    if (image && image == m_Image)
        m_VertexRange.MarkDirty();
}

bool CGfxImage2D::ReloadVertexData()
{
    // Writes at once, without looking at the dirty mark.
    UpdateVB();
    return true;
}
} // namespace Tovra
