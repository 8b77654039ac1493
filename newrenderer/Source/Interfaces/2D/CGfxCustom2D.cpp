/*
 * Draws meshes whose positions, colours, coordinates and indices are kept in arrays on the CPU
 * side. A change marks the mesh dirty, PreRender calls the class's RebuildBuffers, which packs the
 * vertices into a scratch shared by the thread, and Upload copies them and the rebased indices
 * into buffer ranges that Render draws. CGfxMesh2DBase holds the common part of that path,
 * CGfxCustom2D adds up to two textures, and CGfxAnimatedCustom2D shows either a still image or the
 * current frame of an animated element. Images are captured while the mesh is active and let go
 * when it is deactivated, whereas the arrays stay and let the ranges be built again.
 */
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"

#include <cstring>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra
{
namespace
{
// Scratch for assembling vertices, reused by every rebuild of the thread.
thread_local std::vector<uint8_t> t_Scratch;

// Tints a vertex colour by the mesh colour, component by component; white with full alpha leaves
// the other colour unchanged.
color Multiply(const color& a, const color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An image's coordinate mapping for a whole rebuild; without an image the coordinates pass as they are.
struct SMeshUVs
{
    // Takes the mapping once so that the vertex loop does not ask the image again for each vertex.
    // For a null image the default mapping is only a filler, which Map does not consult.
    explicit SMeshUVs(const CGfxImage* image)
        : mapping(image ? image->GetUVMapping() : CGfxImage::SUVMapping{}), mapped(image != nullptr)
    {
    }
    vec2 Map(float u, float v) const { return mapped ? mapping.Map(u, v) : vec2{u, v}; }

    CGfxImage::SUVMapping mapping;
    bool mapped;
};

// The scratch holding at least this many bytes, grown only when too small.
std::vector<uint8_t>& ScratchOf(size_t bytes)
{
    // The vector does not shrink, so it may be longer than asked and hold bytes of an earlier mesh
    // behind the current ones. After a mesh of 1000 vertices at 32 bytes, one of 100 fills the
    // first 3200 of 32000 bytes; users must go by their own vertex count, not by the vector's
    // size.
    if (t_Scratch.size() < bytes)
        t_Scratch.assign(bytes, 0);
    return t_Scratch;
}

// Gives null when no renderer is current; the mesh then builds with unmapped coordinates and draws
// without that texture.
std::shared_ptr<CGfxImage> Capture(const std::string& name)
{
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    return renderer ? renderer->CaptureGfxImage(name) : nullptr;
}
} // namespace

CGfxMesh2DBase::~CGfxMesh2DBase()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
}

bool CGfxMesh2DBase::End()
{
    return m_Mesh.End();
}

// Refused while the mesh is still being built or when no update is open. The result only tells
// whether a render system is there to take the change; the upload itself happens later, in
// PreRender.
bool CGfxMesh2DBase::EndUpdate()
{
    if (m_Mesh.building || !m_Mesh.updating)
        return false;
    // The update ends even without a renderer to send it to: the arrays hold it, and the next PreRender under
    // a renderer uploads them. Left open, every later BeginUpdate would be refused and each update lost.
    m_Mesh.updating = false;
    m_Mesh.dirty = true;
    return CGfxRenderer::GetCurrentRenderSystem() != nullptr;
}

void CGfxMesh2DBase::Clear()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
    m_Mesh.ClearArrays();
}

bool CGfxMesh2DBase::DoSetColor(const color& value)
{
    m_Color = value;
    // The mesh colour is multiplied into each vertex at rebuild time, not set as a draw state, so
    // a new tint needs the vertices written again.
    m_Mesh.dirty = true;
    return true;
}

// The result of the rebuild is not passed on. One that fails for want of a render system, complete
// arrays or a vertex range leaves the mesh dirty, so the next call tries again.
bool CGfxMesh2DBase::PreRender(IRenderer*)
{
    if (!m_Mesh.positions.empty() && m_Mesh.dirty)
        RebuildBuffers();
    return true;
}

// Only the ranges go; the arrays remain, and RestoreBuffers rebuilds from them.
void CGfxMesh2DBase::ReleaseBuffers()
{
    m_IndexRange.Release();
    m_VertexRange.Release();
}

void CGfxMesh2DBase::RestoreBuffers()
{
    // The dirty flag is not asked, since the ranges were lost even if nothing was edited. An
    // inactive mesh waits for OnActivate, which marks it dirty in both mesh classes.
    if (m_Active)
        RebuildBuffers();
}

bool CGfxMesh2DBase::ReloadVertexData()
{
    // Dropping the range first makes Upload ask for a new one. Should that start at another
    // vertex, Upload sees the changed base and writes the indices again.
    m_VertexRange.Release();
    RebuildBuffers();
    return true;
}

// Ranges are kept while the vertex count, vertex type and index count stay the same, and are
// allocated anew otherwise. The vector may be longer than the mesh, so the vertex count alone
// decides how much is written. The dirty flag is cleared only at the end, which leaves the mesh
// dirty when no vertex range could be had.
bool CGfxMesh2DBase::Upload(uint32_t vertexType, uint32_t stride, const std::vector<uint8_t>& vertices)
{
    const auto count = static_cast<int32_t>(m_Mesh.positions.size());
    if (!m_VertexRange.IsValid() || m_VertexRange.count != count || !m_VertexRange.GetVertexDef() ||
        m_VertexRange.GetVertexDef()->GetVertexType() != vertexType)
        m_VertexRange.Alloc(vertexType, count);
    const auto indexCount = static_cast<int32_t>(m_Mesh.indices.size());
    if (indexCount > 0 && (!m_IndexRange.IsValid() || m_IndexRange.count != indexCount))
    {
        // A range made anew holds what its last owner left, until a write: this upload may stop for want of
        // vertices before it gets there, and the next one then finds the range already made.
        m_IndexRange.Alloc(indexCount, false);
        m_IndicesWritten = false;
    }
    if (!m_VertexRange.IsValid())
        return false;
    (void)stride;
    // Indices in the arrays count from the mesh's own first vertex, those in the buffer from the
    // start of the shared buffer: with the range at vertex 100, the triangle 0, 1, 2 is written as
    // 100, 101, 102.
    const auto base = static_cast<uint16_t>(m_VertexRange.offset);
    m_VertexRange.Write(0, static_cast<uint32_t>(count), vertices.data());
    // A mesh that moves its vertices every frame keeps its triangles: the range still holds them, rebased
    // on the same first vertex, unless it was made anew or the indices were edited since.
    const bool indicesWritten =
        m_IndicesWritten && m_WrittenIndexEdits == m_Mesh.indexEdits && m_WrittenIndexBase == base;
    if (!indicesWritten)
    {
        // The rebasing is done on a copy, so that m_Mesh.indices stays relative and can be rebased
        // again when the range moves.
        m_WrittenIndices = m_Mesh.indices;
        for (uint16_t& index : m_WrittenIndices)
            index = static_cast<uint16_t>(index + base);
        // Set to false before the attempt: if there is no index range or the write fails, it stays
        // false and the next upload writes the indices again, although the edit count and base
        // below are recorded either way.
        m_IndicesWritten = false;
        if (m_IndexRange.IsValid() && indexCount > 0)
            m_IndicesWritten =
                m_IndexRange.Write(0, static_cast<uint32_t>(indexCount), m_WrittenIndices.data());
        m_WrittenIndexEdits = m_Mesh.indexEdits;
        m_WrittenIndexBase = base;
    }
    m_Mesh.dirty = false;
    return true;
}

// ---- Custom mesh

bool CGfxCustom2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    // The vertices hold coordinates already mapped through the image, so another image needs a
    // rebuild even if the mesh itself is unchanged.
    m_Mesh.dirty = true;
    // An inactive mesh only remembers the name; OnActivate captures the image.
    if (m_Active)
        m_Image = Capture(name);
    return true;
}

bool CGfxCustom2D::SetSecondTexture(const std::string& name)
{
    m_SecondTextureName = name;
    m_Mesh.dirty = true;
    if (m_Active)
        m_SecondImage = Capture(name);
    return true;
}

bool CGfxCustom2D::IsRenderable()
{
    // With both textures switched on the test of CGfxObject decides alone, and that of
    // CGfxObject2D is passed over.
    if (m_Textured && m_SecondTextureEnabled)
        return CGfxObject::IsRenderable();
    return CGfxObject2D::IsRenderable();
}

bool CGfxCustom2D::OnActivate()
{
    // OnDeactivate gave the ranges back and the images may map differently now, so the next
    // PreRender has to build everything again.
    m_Mesh.dirty = true;
    m_Image = Capture(m_TextureName);
    m_SecondImage = Capture(m_SecondTextureName);
    return true;
}

bool CGfxCustom2D::OnDeactivate()
{
    m_Image.reset();
    m_SecondImage.reset();
    m_VertexRange.Release();
    m_IndexRange.Release();
    return true;
}

void CGfxCustom2D::Clear()
{
    CGfxMesh2DBase::Clear();
    m_Image.reset();
}

bool CGfxCustom2D::RebuildBuffers()
{
    // An empty mesh has nothing to upload and counts as done; Render likewise returns true for it
    // without drawing.
    if (m_Mesh.positions.empty())
    {
        m_Mesh.dirty = false;
        return true;
    }
    // The loop below indexes colours and both coordinate arrays by vertex number, so it must not
    // start before CompleteArrays has agreed. Returning here leaves the mesh dirty for a later
    // try.
    if (!m_Mesh.CompleteArrays() || !CGfxRenderer::GetCurrentRenderSystem())
        return false;
    const size_t count = m_Mesh.positions.size();
    // 12 bytes of position, 4 of packed colour and two coordinate pairs of 8 each. Vertex 3 thus
    // starts at byte 96, its colour at 108 and its coordinates at 112; the copies below must keep
    // to these offsets.
    constexpr size_t kStride = 32;
    std::vector<uint8_t>& vertices = ScratchOf(count * kStride);
    const SMeshUVs firstUVs(m_Image.get());
    const SMeshUVs secondUVs(m_SecondImage.get());
    // Most meshes give every vertex one colour (a fluid rebuilds its grid each frame): a vertex of its
    // predecessor's colour takes its packed value instead of packing it again.
    color packedColour = m_Mesh.colours[0];
    uint32_t packed = ColorToARGB(Multiply(packedColour, m_Color));
    for (size_t vertex = 0; vertex < count; ++vertex)
    {
        const vec3& position = m_Mesh.positions[vertex];
        if (!(m_Mesh.colours[vertex] == packedColour))
        {
            packedColour = m_Mesh.colours[vertex];
            packed = ColorToARGB(Multiply(packedColour, m_Color));
        }
        const vec2 first = firstUVs.Map(m_Mesh.texCoords[vertex * 2], m_Mesh.texCoords[vertex * 2 + 1]);
        const vec2 second = secondUVs.Map(m_Mesh.texCoords2[vertex * 2], m_Mesh.texCoords2[vertex * 2 + 1]);
        uint8_t* out = vertices.data() + vertex * kStride;
        const float floats[3] = {position.x, position.y, position.z};
        // The scratch is plain bytes, so values are copied in with memcpy rather than written
        // through a cast pointer.
        std::memcpy(out, floats, 12);
        std::memcpy(out + 12, &packed, 4);
        const float uvs[4] = {first.x, first.y, second.x, second.y};
        std::memcpy(out + 16, uvs, 16);
    }
    // The scratch goes to the range as it is: a copy of it was a heap block and a pass over every vertex.
    return Upload(kVertexTypePositionColorTexture2, kStride, vertices);
}

bool CGfxCustom2D::Render(IRenderer* renderer)
{
    if (m_Mesh.positions.empty())
        return true;
    // The checks come before any state is read or changed, so a refused draw leaves the renderer
    // as it was. A mesh without indices also ends here unless it still holds an index range.
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    struct SStage
    {
        bool enabled;
        int32_t colorOp, alphaOp, colorArgs[2], alphaArgs[2];
        uint8_t coords;
    } stages[4];
    // All four stages are kept because a draw can reach the last one: the first texture on stage
    // 0, its alpha texture on 1, the second texture on 2 and that one's alpha texture on 3.
    for (int32_t stage = 0; stage < 4; ++stage)
        stages[stage] = {renderer->IsStageEnabled(stage),
                         renderer->GetColorOp(stage),
                         renderer->GetAlphaOp(stage),
                         {renderer->GetColorArg(stage, 0), renderer->GetColorArg(stage, 1)},
                         {renderer->GetAlphaArg(stage, 0), renderer->GetAlphaArg(stage, 1)},
                         renderer->GetTexCoordsIndex(stage)};
    const bool zBuffer = renderer->IsZBufferEnabled();
    const bool alphaTest = renderer->IsAlphaTestEnabled();
    const int32_t alphaFunc = renderer->GetAlphaCmpFunc();
    const float alphaRef = renderer->GetAlphaRefVal();
    const int32_t src = renderer->GetSrcBlend();
    const int32_t dst = renderer->GetDstBlend();
    const int32_t op = renderer->GetBlendOp();
    const int32_t cull = renderer->GetCullMode();

    renderer->SetDrawMode(m_Wireframe ? DRAW_WIREFRAME : DRAW_SOLID);
    renderer->SetWorldTransform(GetAbsoluteTransform());
    renderer->EnableZBuffer(false);
    // Colour fill does not go through ApplyBlendMode, so the mesh is drawn with the blend states
    // already set in the renderer.
    if (m_BlendMode != GFX_BLEND_COLOR_FILL)
        ApplyBlendMode(*renderer, false);
    // The stage the second texture goes to: 1 normally, 2 when the first image's alpha texture has
    // taken stage 1.
    int32_t next = 1;
    if (m_Textured)
    {
        renderer->SetTexture(0, m_Image ? m_Image->GetTexture() : nullptr);
        if (m_Image && m_Image->GetAlphaTexture())
        {
            SetUpAlphaCompanion(*renderer, m_Image->GetAlphaTexture());
            // The alpha texture belongs to the first image and so reads the first coordinate set;
            // the second image and its alpha texture read set 1, which was mapped through the
            // second image.
            renderer->SetTexCoordsIndex(1, 0);
            next = 2;
        }
    }
    else
        renderer->SetTexture(0, nullptr);
    if (m_SecondTextureEnabled && m_SecondImage)
    {
        renderer->SetTexture(next, m_SecondImage->GetTexture());
        renderer->SetColorOp(next, m_SecondColorOp);
        renderer->SetTexCoordsIndex(next, 1);
        renderer->EnableStage(next, true);
        // An image with a separate alpha texture needs two stages. The first combines the colours
        // and modulates the alpha, the second applies m_SecondAlphaOp to the alpha texture and the
        // running result. The second stage selects the current colour as its only colour argument,
        // so the colour mixed one stage earlier passes through unchanged.
        if (m_SecondImage->GetAlphaTexture())
        {
            renderer->SetAlphaOp(next, STAGEOP_MODULATE);
            renderer->SetColorArg(next, 0, STAGEARG_TEXTURE);
            renderer->SetColorArg(next, 1, STAGEARG_CURRENT);
            renderer->EnableStage(next + 1, true);
            renderer->SetTexture(next + 1, m_SecondImage->GetAlphaTexture());
            renderer->SetTexCoordsIndex(next + 1, 1);
            renderer->SetAlphaArg(next + 1, 0, STAGEARG_TEXTURE);
            renderer->SetAlphaArg(next + 1, 1, STAGEARG_CURRENT);
            renderer->SetAlphaOp(next + 1, m_SecondAlphaOp);
            renderer->SetColorArg(next + 1, 0, STAGEARG_CURRENT);
            renderer->SetColorOp(next + 1, STAGEOP_SELECT_ARG1);
        }
        else
            renderer->SetAlphaOp(next, m_SecondAlphaOp);
    }
    else
    {
        // Without a second texture the stage after the last one used is emptied and switched off,
        // so that nothing left there by another draw takes part.
        renderer->SetTexture(next, nullptr);
        renderer->EnableStage(next, false);
    }
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    renderer->SetIndexBuffer(m_IndexRange.GetBuffer());
    renderer->SetCullMode(m_CullMode);
    renderer->RenderIndexed(m_Mesh.primitiveType, static_cast<uint32_t>(m_VertexRange.offset),
                            static_cast<uint32_t>(m_VertexRange.count),
                            static_cast<uint32_t>(m_IndexRange.offset), m_Mesh.primitiveCount);

    // States read before the draw are put back one by one. The draw mode is set to solid rather
    // than to an earlier value, the textures of all four stages are cleared rather than restored,
    // and the world transform stays.
    renderer->EnableZBuffer(zBuffer);
    renderer->EnableAlphaTest(alphaTest);
    renderer->SetAlphaCmpFunc(alphaFunc);
    renderer->SetAlphaRefVal(alphaRef);
    renderer->SetSrcBlend(src);
    renderer->SetDstBlend(dst);
    renderer->SetBlendOp(op);
    renderer->SetCullMode(cull);
    renderer->SetDrawMode(DRAW_SOLID);
    for (int32_t stage = 0; stage < 4; ++stage)
    {
        const SStage& kept = stages[stage];
        renderer->EnableStage(stage, kept.enabled);
        renderer->SetColorOp(stage, kept.colorOp);
        renderer->SetAlphaOp(stage, kept.alphaOp);
        renderer->SetColorArg(stage, 0, kept.colorArgs[0]);
        renderer->SetColorArg(stage, 1, kept.colorArgs[1]);
        renderer->SetAlphaArg(stage, 0, kept.alphaArgs[0]);
        renderer->SetAlphaArg(stage, 1, kept.alphaArgs[1]);
        renderer->SetTexCoordsIndex(stage, kept.coords);
        renderer->SetTexture(stage, nullptr);
    }
    return true;
}

// ---- Animated mesh

CGfxAnimatedCustom2D::~CGfxAnimatedCustom2D()
{
    // Passing null unloads the element's resources even if someone else still holds it, and tells
    // the owner nothing.
    ReplaceAnimatedElement(nullptr);
}

void CGfxAnimatedCustom2D::ReplaceAnimatedElement(std::shared_ptr<CGfxAnimatedElement> element)
{
    // The element let go releases its decoder and textures now, not whenever its last other holder does.
    if (m_AnimatedElement && m_AnimatedElement != element)
        m_AnimatedElement->UnloadResources();
    // Noted before the move, because the owner is told only when a mesh without an element gets
    // one. Exchanging one element for another, or dropping it, sends no notice.
    const bool wasStill = m_AnimatedElement == nullptr;
    m_AnimatedElement = std::move(element);
    if (wasStill && m_AnimatedElement)
    {
        if (IGfxOwner* owner = GetOwner())
            owner->OnDrawableNeedsUpdate();
    }
}

// The one place that chooses between the two sources; RebuildBuffers and Render both ask it, so
// the coordinates are mapped for the image that is bound, as long as the frame has not changed in
// between.
std::shared_ptr<CGfxImage> CGfxAnimatedCustom2D::CurrentImage() const
{
    return m_AnimatedElement ? m_AnimatedElement->GetCurrentImage() : m_Image;
}

bool CGfxAnimatedCustom2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    m_Mesh.dirty = true;
    // The element is made even while inactive, so playback can be set up early; its resources are
    // loaded here only if the mesh is active, otherwise in OnActivate. A name that yields no
    // element is treated as a still image.
    ReplaceAnimatedElement(CreateAnimatedElement(name));
    if (!m_Active)
        return true;
    if (m_AnimatedElement)
    {
        // A mesh holds either an element or a still image, so the image of an earlier name is let
        // go.
        m_Image.reset();
        m_AnimatedElement->LoadResources();
        return true;
    }
    m_Image = Capture(name);
    return true;
}

bool CGfxAnimatedCustom2D::OnActivate()
{
    m_Mesh.dirty = true;
    m_Image = m_AnimatedElement ? nullptr : Capture(m_TextureName);
    if (m_AnimatedElement)
        m_AnimatedElement->LoadResources();
    return true;
}

bool CGfxAnimatedCustom2D::OnDeactivate()
{
    // The element itself stays, and OnActivate loads its resources again.
    if (m_AnimatedElement)
        m_AnimatedElement->UnloadResources();
    m_Image.reset();
    m_VertexRange.Release();
    m_IndexRange.Release();
    return true;
}

void CGfxAnimatedCustom2D::Clear()
{
    CGfxMesh2DBase::Clear();
    m_Image.reset();
}

bool CGfxAnimatedCustom2D::PreRender(IRenderer*)
{
    // A frame change moves the coordinates to the new frame's place in its page.
    const bool frameChanged = m_AnimatedElement && m_AnimatedElement->HasFrameChanged();
    if (!m_Mesh.positions.empty() && (m_Mesh.dirty || frameChanged))
        RebuildBuffers();
    return true;
}

// Only the element moves on here. The vertices follow in PreRender, which rebuilds them once the
// element reports a changed frame.
void CGfxAnimatedCustom2D::DoUpdate(float seconds)
{
    if (m_AnimatedElement)
        m_AnimatedElement->Advance(seconds);
}

// This and the playback calls below go straight to the element. Without one they answer false or
// zero, and SetDuration does nothing, so callers need not ask first whether the mesh is animated.
bool CGfxAnimatedCustom2D::Play(bool loop)
{
    return m_AnimatedElement && m_AnimatedElement->Play(loop);
}

bool CGfxAnimatedCustom2D::Stop()
{
    return m_AnimatedElement && m_AnimatedElement->Stop();
}

bool CGfxAnimatedCustom2D::Pause()
{
    return m_AnimatedElement && m_AnimatedElement->Pause();
}

bool CGfxAnimatedCustom2D::Resume()
{
    return m_AnimatedElement && m_AnimatedElement->Resume();
}

bool CGfxAnimatedCustom2D::IsPlaying()
{
    return m_AnimatedElement && m_AnimatedElement->IsPlaying();
}

bool CGfxAnimatedCustom2D::IsPaused()
{
    return m_AnimatedElement && m_AnimatedElement->IsPaused();
}

bool CGfxAnimatedCustom2D::GetLoop()
{
    return m_AnimatedElement && m_AnimatedElement->GetLoop();
}

bool CGfxAnimatedCustom2D::SetLoop(bool loop)
{
    return m_AnimatedElement && m_AnimatedElement->SetLoop(loop);
}

uint32_t CGfxAnimatedCustom2D::GetFrameCount()
{
    return m_AnimatedElement ? m_AnimatedElement->GetFrameCount() : 0u;
}

uint32_t CGfxAnimatedCustom2D::GetFrame()
{
    return m_AnimatedElement ? m_AnimatedElement->GetPosition() : 0u;
}

bool CGfxAnimatedCustom2D::SetFrame(uint32_t frame)
{
    return m_AnimatedElement && m_AnimatedElement->SetFrame(frame);
}

bool CGfxAnimatedCustom2D::HasLooped()
{
    return m_AnimatedElement && m_AnimatedElement->HasLooped();
}

bool CGfxAnimatedCustom2D::IsFinished()
{
    return m_AnimatedElement && m_AnimatedElement->HasFinished();
}

float CGfxAnimatedCustom2D::GetTimeOfFrame(uint32_t frame)
{
    return m_AnimatedElement ? m_AnimatedElement->GetTimeOfFrame(frame) : 0.0f;
}

uint32_t CGfxAnimatedCustom2D::GetFrameAtTime(float seconds)
{
    return m_AnimatedElement ? m_AnimatedElement->GetFrameAtTime(seconds) : 0u;
}

void CGfxAnimatedCustom2D::SetDuration(float seconds)
{
    if (m_AnimatedElement)
        m_AnimatedElement->SetDuration(seconds);
}

bool CGfxAnimatedCustom2D::RebuildBuffers()
{
    if (m_Mesh.positions.empty())
    {
        m_Mesh.dirty = false;
        return true;
    }
    if (!m_Mesh.CompleteArrays() || !CGfxRenderer::GetCurrentRenderSystem())
        return false;
    const size_t count = m_Mesh.positions.size();
    // 12 bytes of position, 4 of colour and a single coordinate pair of 8, so vertex 2 starts at
    // byte 48 and its coordinates at 64.
    constexpr size_t kStride = 24;
    const std::shared_ptr<CGfxImage> image = CurrentImage();
    // A frame of an animation is a part of its page: the mesh's 0..1 coordinates span that part.
    const rect frame = m_AnimatedElement ? m_AnimatedElement->GetCurrentUV() : rect{0.0f, 0.0f, 1.0f, 1.0f};
    const float frameWidth = frame.right - frame.left;
    const float frameHeight = frame.bottom - frame.top;
    std::vector<uint8_t>& vertices = ScratchOf(count * kStride);
    const SMeshUVs mapping(image.get());
    for (size_t vertex = 0; vertex < count; ++vertex)
    {
        const vec3& position = m_Mesh.positions[vertex];
        const uint32_t packed = ColorToARGB(Multiply(m_Mesh.colours[vertex], m_Color));
        // The frame is applied first and the image's own mapping after it. For a frame from 0.25
        // to 0.5 across, a mesh coordinate of 0.5 becomes 0.25 + 0.5 * 0.25 = 0.375, which Map
        // then converts.
        const vec2 uv = mapping.Map(frame.left + m_Mesh.texCoords[vertex * 2] * frameWidth,
                                    frame.top + m_Mesh.texCoords[vertex * 2 + 1] * frameHeight);
        uint8_t* out = vertices.data() + vertex * kStride;
        const float floats[3] = {position.x, position.y, position.z};
        std::memcpy(out, floats, 12);
        std::memcpy(out + 12, &packed, 4);
        const float uvs[2] = {uv.x, uv.y};
        std::memcpy(out + 16, uvs, 8);
    }
    return Upload(0x15, kStride, vertices);
}

bool CGfxAnimatedCustom2D::Render(IRenderer* renderer)
{
    if (m_Mesh.positions.empty())
        return true;
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    // Taken before the first change, so that Restore brings back what the renderer had when the
    // draw began.
    const SSaved2DStates saved(*renderer);
    renderer->SetWorldTransform(GetAbsoluteTransform());
    renderer->EnableZBuffer(false);
    ApplyBlendMode(*renderer, true);
    // The local pointer keeps the image alive until the draw is over, whatever the element does
    // with its own.
    const std::shared_ptr<CGfxImage> image = CurrentImage();
    if (image && image->GetAlphaTexture())
        SetUpAlphaCompanion(*renderer, image->GetAlphaTexture());
    renderer->SetTexture(0, image ? image->GetTexture() : nullptr);
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    renderer->SetIndexBuffer(m_IndexRange.GetBuffer());
    renderer->RenderIndexed(m_Mesh.primitiveType, static_cast<uint32_t>(m_VertexRange.offset),
                            static_cast<uint32_t>(m_VertexRange.count),
                            static_cast<uint32_t>(m_IndexRange.offset), m_Mesh.primitiveCount);
    // Read ahead of Restore so that the value in force during the draw can be set again after it.
    const color constant = renderer->GetStageConstColor(0);
    saved.Restore(*renderer);
    // Colour fill's constant colour stays, as the mesh leaves it.
    renderer->SetStageConstColor(0, constant);
    // Stage 1 may have carried the alpha texture. It is switched off and emptied after Restore, so
    // it ends up off whatever its state was before the draw.
    renderer->EnableStage(1, false);
    renderer->SetTexture(1, nullptr);
    return true;
}
} // namespace Tovra
